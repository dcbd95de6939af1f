/*
 * Makes operator calls that block until the service answers. The public calls encode their request
 * and pass it with a route to post(), which adds the token header and turns the outcome into a
 * Result. The HTTP client and the token live in Impl, which keeps the HTTP library out of the
 * header.
 */
#include "backend/client/OperatorClient.h"

#include <httplib.h>

#include "backend/protocol/Json.h"
#include "backend/protocol/OperatorKeys.h"
#include "backend/protocol/Routes.h"

namespace backend {

struct OperatorClient::Impl {
    explicit Impl(const std::string& url) : client(url) {}
    httplib::Client client;
    std::string token;
};

OperatorClient::OperatorClient(std::string url, std::string token)
    : impl_(std::make_unique<Impl>(url)) {
    impl_->token = std::move(token);
}

OperatorClient::~OperatorClient() = default;

// A missing reply gives status 0 with the transport code; a status other than 200 gives the
// service's decoded error. The body of a 200 is ignored.
Result<Done> OperatorClient::post(const char* path, const std::string& body) {
    const httplib::Headers headers{{routes::kOperatorTokenHeader, impl_->token}};
    const httplib::Result result = impl_->client.Post(path, headers, body, "application/json");
    if (!result) {
        return ApiError{0, errc::kTransport, httplib::to_string(result.error())};
    }
    if (result->status != 200) {
        return decodeError(result->status, result->body);
    }
    return Done{};
}

Result<Done> OperatorClient::setTitleData(const TitleDataSetRequest& request) {
    return post(routes::kAdminTitleDataSet, encode(request));
}

Result<Done> OperatorClient::deleteTitleData(const TitleDataDeleteRequest& request) {
    return post(routes::kAdminTitleDataDelete, encode(request));
}

Result<Done> OperatorClient::deleteStatistic(const StatisticDeleteRequest& request) {
    return post(routes::kAdminStatisticDelete, encode(request));
}

Result<Done> OperatorClient::setPlayerData(const PlayerDataSetRequest& request) {
    return post(routes::kAdminPlayerDataSet, encode(request));
}

Result<Done> OperatorClient::linkAccount(const std::string& accountId,
                                         const std::string& linkedAccountId) {
    // The link is plain player data: the linked account's id is stored under the manual link key
    // of accountId, so the argument order decides who receives.
    return setPlayerData({accountId, kManualLinkKey, linkedAccountId});
}

}  // namespace backend
