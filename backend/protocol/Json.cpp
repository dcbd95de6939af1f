/*
 * Turns the message structs into compact JSON text and back. Incoming text goes through decode,
 * which parses it, insists on an object and hands it to the read specialisation for the message
 * type; the field helpers throw FieldError at the first bad field, and decode makes that a 400
 * ApiError. Outgoing messages go through encode, which picks the matching write overload and dumps
 * its tree, while leaderboard replies are normally built directly as text. A new message therefore
 * needs a read, a write and an instantiation at the end. No state is kept between calls.
 */
#include "backend/protocol/Json.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace backend {
namespace {

using nlohmann::json;

/// Thrown inside this file only, turned into an ApiError by decode.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The result refers into the parsed document, so it must not outlive the json object that decode
// holds. A field that is present but null is found here and fails later, in the type check.
const json& field(const json& object, const char* name) {
    const auto it = object.find(name);
    if (it == object.end()) {
        throw FieldError(std::string("missing field '") + name + "'");
    }
    return *it;
}

// `what` is the name put into the error text, which is how a nested value can be reported as
// "data.color" or "keys[]".
std::string readString(const json& value, const std::string& what) {
    if (!value.is_string()) {
        throw FieldError("'" + what + "' must be a string");
    }
    return value.get<std::string>();
}

std::string stringField(const json& object, const char* name) {
    return readString(field(object, name), name);
}

// Accepts integers from `min` to `max`, both included. A literal such as 1.0 is stored as a
// floating-point number and is refused as not an integer, as is one too long for 64 bits. `max`
// must not be negative, because it is cast to unsigned below.
std::int64_t readInteger(const json& value, const std::string& what, std::int64_t min,
                         std::int64_t max) {
    if (!value.is_number_integer()) {
        throw FieldError("'" + what + "' must be an integer");
    }
    // The parser stores non-negative integers as unsigned. 9223372036854775808 read as int64_t
    // would turn negative and slip under `max`, so unsigned values are compared as uint64_t.
    const bool tooLarge = value.is_number_unsigned()
                              ? value.get<std::uint64_t>() > static_cast<std::uint64_t>(max)
                              : value.get<std::int64_t>() > max;
    // Unsigned values skip the lower bound, which is right while `min` is zero or less, as in the
    // calls here. With min 0, the value -1 is stored signed and is refused.
    if (tooLarge || (!value.is_number_unsigned() && value.get<std::int64_t>() < min)) {
        throw FieldError("'" + what + "' is out of range [" + std::to_string(min) + ", " +
                         std::to_string(max) + "]");
    }
    return value.get<std::int64_t>();
}

std::int64_t integerField(const json& object, const char* name, std::int64_t min,
                          std::int64_t max) {
    return readInteger(field(object, name), name, min, max);
}

// The range check comes before the cast, so the narrowing cannot change the value: 2147483648 is
// reported as out of range and does not wrap.
std::int32_t int32Field(const json& object, const char* name) {
    return static_cast<std::int32_t>(integerField(object, name,
                                                  std::numeric_limits<std::int32_t>::min(),
                                                  std::numeric_limits<std::int32_t>::max()));
}

// Bounds for fields limited only by their type. With these, readInteger refuses just the integers
// above 9223372036854775807.
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();

// Each value must be a string; the first that is not fails the whole map, named by path, for
// example 'data.color'. An empty object gives an empty map.
StringMap stringMapField(const json& object, const char* name) {
    const json& value = field(object, name);
    if (!value.is_object()) {
        throw FieldError(std::string("'") + name + "' must be an object");
    }
    StringMap map;
    for (const auto& [key, entry] : value.items()) {
        map.emplace(key, readString(entry, std::string(name) + "." + key));
    }
    return map;
}

// Returns a reference, so callers can loop over the elements without copying the array out of the
// document.
const json& arrayField(const json& object, const char* name) {
    const json& value = field(object, name);
    if (!value.is_array()) {
        throw FieldError(std::string("'") + name + "' must be an array");
    }
    return value;
}

const json& objectAt(const json& value, const std::string& what) {
    if (!value.is_object()) {
        throw FieldError("'" + what + "' must be an object");
    }
    return value;
}

std::string dump(const json& value) {
    // Replacing invalid UTF-8 keeps a reply writable whatever a stored value holds.
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// One reader per message type, each given the body's top-level object.
template <class T>
T read(const json& object);

template <>
LoginRequest read(const json& o) {
    LoginRequest r;
    r.customId = stringField(o, "customId");
    // An absent `create` keeps the struct's default of true. The contains test must come first,
    // since operator[] on a const json requires the key to exist. An explicit null counts as
    // present and fails the boolean check.
    if (o.contains("create")) {
        if (!o["create"].is_boolean()) {
            throw FieldError("'create' must be a boolean");
        }
        r.create = o["create"].get<bool>();
    }
    return r;
}
template <>
LoginReply read(const json& o) {
    // Braced initialisers run left to right and must follow the member order of the struct. If
    // both fields are missing, the error names accountId.
    return {stringField(o, "accountId"), stringField(o, "ticket")};
}
template <>
ServerTimeReply read(const json& o) {
    return {stringField(o, "time")};
}
template <>
DisplayNameRequest read(const json& o) {
    return {stringField(o, "displayName")};
}
template <>
DisplayNameReply read(const json& o) {
    return {stringField(o, "displayName")};
}
template <>
TitleDataRequest read(const json&) {
    // No field is read, but decode has already required an object, so an empty body or `[]` is
    // still refused.
    return {};
}
template <>
TitleDataReply read(const json& o) {
    return {stringMapField(o, "data")};
}
template <>
PlayerDataReadRequest read(const json& o) {
    PlayerDataReadRequest r;
    r.accountId = stringField(o, "accountId");
    // Absent and empty differ: without `keys` the optional stays empty, which asks for all keys,
    // while `[]` gives a present list of no keys.
    if (o.contains("keys")) {
        std::vector<std::string> keys;
        for (const json& key : arrayField(o, "keys")) {
            keys.push_back(readString(key, "keys[]"));
        }
        r.keys = std::move(keys);
    }
    return r;
}
template <>
PlayerDataReadReply read(const json& o) {
    PlayerDataReadReply r;
    // The game treats a reply without data as a missing map, so an absent field is allowed.
    if (!o.contains("data")) {
        return r;
    }
    const json& data = objectAt(o["data"], "data");
    for (const auto& [key, record] : data.items()) {
        // An error about the record itself names its key, but a bad or missing string inside it is
        // reported just as 'value'. Other members of a record are ignored.
        r.data.emplace(key, PlayerDataRecord{stringField(objectAt(record, key), "value")});
    }
    return r;
}
template <>
PlayerDataWriteRequest read(const json& o) {
    PlayerDataWriteRequest r;
    r.data = stringMapField(o, "data");
    // Any string is accepted here; the value is not compared with "public". An absent field keeps
    // that default.
    if (o.contains("permission")) {
        r.permission = readString(o["permission"], "permission");
    }
    return r;
}
template <>
StatisticsUpdateRequest read(const json& o) {
    StatisticsUpdateRequest r;
    // Entries keep their order, and repeated names are kept too. One bad entry fails the whole
    // request, so no partial list comes out.
    for (const json& entry : arrayField(o, "statistics")) {
        const json& s = objectAt(entry, "statistics[]");
        StatisticUpdate update{stringField(s, "name"), int32Field(s, "value"), std::nullopt};
        if (s.contains("run")) {
            update.run = readString(s["run"], "statistics[].run");
        }
        r.statistics.push_back(std::move(update));
    }
    return r;
}
template <>
LeaderboardRequest read(const json& o) {
    // Only the 64-bit range is checked for `start` and `max`. Negative and very large values get
    // through, so code that uses them must apply its own limits.
    return {stringField(o, "statistic"), integerField(o, "start", kInt64Min, kInt64Max),
            integerField(o, "max", kInt64Min, kInt64Max)};
}
template <>
LeaderboardAroundRequest read(const json& o) {
    return {stringField(o, "accountId"), stringField(o, "statistic"),
            integerField(o, "max", kInt64Min, kInt64Max)};
}
template <>
LeaderboardReply read(const json& o) {
    LeaderboardReply r;
    for (const json& entry : arrayField(o, "entries")) {
        const json& e = objectAt(entry, "entries[]");
        // A position below 0 is refused, while the value may be negative, as encoded race times
        // are.
        r.entries.push_back({stringField(e, "accountId"), stringField(e, "displayName"),
                             integerField(e, "position", 0, kInt64Max), int32Field(e, "value")});
    }
    return r;
}
template <>
EmptyReply read(const json&) {
    return {};
}
template <>
TitleDataSetRequest read(const json& o) {
    return {stringField(o, "key"), stringField(o, "value")};
}
template <>
TitleDataDeleteRequest read(const json& o) {
    return {stringField(o, "key")};
}
template <>
StatisticDeleteRequest read(const json& o) {
    return {stringField(o, "accountId"), stringField(o, "statistic")};
}
template <>
PlayerDataSetRequest read(const json& o) {
    return {stringField(o, "accountId"), stringField(o, "key"), stringField(o, "value")};
}

// In these overloads nlohmann makes an object from a braced list whose items are all pairs
// starting with a string. The member names must match those the read specialisation asks for.
json write(const LoginRequest& m) {
    return {{"customId", m.customId}, {"create", m.create}};
}
json write(const LoginReply& m) {
    return {{"accountId", m.accountId}, {"ticket", m.ticket}};
}
json write(const ServerTimeReply& m) {
    return {{"time", m.time}};
}
json write(const DisplayNameRequest& m) {
    return {{"displayName", m.displayName}};
}
json write(const DisplayNameReply& m) {
    return {{"displayName", m.displayName}};
}
json write(const TitleDataRequest&) {
    // A default json would be written as null, which decode refuses; this writes `{}`.
    return json::object();
}
json write(const TitleDataReply& m) {
    return {{"data", m.data}};
}
json write(const PlayerDataReadRequest& m) {
    json o = {{"accountId", m.accountId}};
    // Leaving the member out keeps the difference between no list and an empty one, so the request
    // reads back the same.
    if (m.keys) {
        o["keys"] = *m.keys;
    }
    return o;
}
json write(const PlayerDataReadReply& m) {
    // Starting from an object makes an empty map come out as `{}` and not null, which the reader
    // would refuse.
    json data = json::object();
    for (const auto& [key, record] : m.data) {
        data[key] = {{"value", record.value}};
    }
    return {{"data", data}};
}
json write(const PlayerDataWriteRequest& m) {
    return {{"data", m.data}, {"permission", m.permission}};
}
json write(const StatisticsUpdateRequest& m) {
    // Starting from an array makes an empty list come out as `[]`; a default json would be null
    // and fail arrayField.
    json list = json::array();
    for (const StatisticUpdate& s : m.statistics) {
        json entry{{"name", s.name}, {"value", s.value}};
        // An absent run is left out, not written as null, because the reader takes a present `run`
        // to be a string.
        if (s.run) {
            entry["run"] = *s.run;
        }
        list.push_back(std::move(entry));
    }
    return {{"statistics", list}};
}
json write(const LeaderboardRequest& m) {
    return {{"statistic", m.statistic}, {"start", m.start}, {"max", m.max}};
}
json write(const LeaderboardAroundRequest& m) {
    return {{"accountId", m.accountId}, {"statistic", m.statistic}, {"max", m.max}};
}
json write(const LeaderboardReply& m) {
    json list = json::array();
    for (const BoardEntry& e : m.entries) {
        list.push_back({{"accountId", e.accountId},
                        {"displayName", e.displayName},
                        {"position", e.position},
                        {"value", e.value}});
    }
    return {{"entries", list}};
}
json write(const EmptyReply&) {
    return json::object();
}
json write(const TitleDataSetRequest& m) {
    return {{"key", m.key}, {"value", m.value}};
}
json write(const TitleDataDeleteRequest& m) {
    return {{"key", m.key}};
}
json write(const StatisticDeleteRequest& m) {
    return {{"accountId", m.accountId}, {"statistic", m.statistic}};
}
json write(const PlayerDataSetRequest& m) {
    return {{"accountId", m.accountId}, {"key", m.key}, {"value", m.value}};
}

/// Text that JSON carries as it is: printable ASCII without quote or backslash.
bool plain(const std::string& text) {
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it
        // is unsigned they fail the second. A name such as "Zoë" is therefore not plain on either
        // kind of platform.
        if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') {
            return false;
        }
    }
    return true;
}

void appendNumber(std::string& out, std::int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room and its error code is not looked at.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

}  // namespace

template <class T>
std::string encode(const T& message) {
    return dump(write(message));
}

// Board replies are the hottest: written directly, byte for byte what dump gives, unless a
// name needs escaping.
template <>
std::string encode(const LeaderboardReply& m) {
    std::string out;
    // The size is an estimate that saves reallocations; longer names just make the string grow.
    out.reserve(16 + m.entries.size() * 96);
    out += "{\"entries\":[";
    for (std::size_t i = 0; i < m.entries.size(); ++i) {
        const BoardEntry& e = m.entries[i];
        // One such name drops the text built so far, and the whole reply is written again through
        // the json tree, which does the escaping.
        if (!plain(e.accountId) || !plain(e.displayName)) {
            return dump(write(m));
        }
        // Members stand in alphabetical order because nlohmann's default object sorts its keys;
        // any other order would differ from dump. An entry a1, Bo, 0, -95000 gives
        // {"accountId":"a1","displayName":"Bo","position":0,"value":-95000}.
        out += i == 0 ? "{\"accountId\":\"" : ",{\"accountId\":\"";
        out += e.accountId;
        out += "\",\"displayName\":\"";
        out += e.displayName;
        out += "\",\"position\":";
        appendNumber(out, e.position);
        out += ",\"value\":";
        appendNumber(out, e.value);
        out += '}';
    }
    out += "]}";
    return out;
}

template <class T>
Result<T> decode(std::string_view body) {
    // With exceptions turned off, a syntax error gives a discarded value, which has to be tested
    // before anything else is asked of it.
    const json parsed = json::parse(body, nullptr, false);
    if (parsed.is_discarded()) {
        return ApiError{400, errc::kInvalidJson, "the body is not valid JSON"};
    }
    if (!parsed.is_object()) {
        return ApiError{400, errc::kInvalidRequest, "the body must be a JSON object"};
    }
    try {
        return read<T>(parsed);
    } catch (const FieldError& e) {
        return ApiError{400, errc::kInvalidRequest, e.what()};
    }
}

std::string encodeError(const ApiError& error) {
    return dump({{"error", {{"code", error.code}, {"message", error.message}}}});
}

ApiError decodeError(int status, std::string_view body) {
    const json parsed = json::parse(body, nullptr, false);
    // A discarded parse result is not an object, so broken JSON also falls through to the last
    // return.
    if (parsed.is_object() && parsed.contains("error") && parsed["error"].is_object()) {
        const json& e = parsed["error"];
        if (e.contains("code") && e["code"].is_string()) {
            // The code is required but the message is optional: an error without a usable message
            // still keeps its code and gets an empty text.
            const std::string message = e.contains("message") && e["message"].is_string()
                                            ? e["message"].get<std::string>()
                                            : std::string();
            return {status, e["code"].get<std::string>(), message};
        }
    }
    // At most 200 bytes of the body are quoted, which keeps a long page from a proxy out of the
    // message. The HTTP status is passed on unchanged.
    return {status, errc::kBadReply, "unexpected error body: " + std::string(body.substr(0, 200))};
}

// The header only declares the templates, so a message type not listed below fails at link time.
// LeaderboardReply instantiates decode alone, because its encode is already defined by the full
// specialisation above.
#define BACKEND_MESSAGE(T)                            \
    template std::string encode<T>(const T& message); \
    template Result<T> decode<T>(std::string_view body);
BACKEND_MESSAGE(LoginRequest)
BACKEND_MESSAGE(LoginReply)
BACKEND_MESSAGE(ServerTimeReply)
BACKEND_MESSAGE(DisplayNameRequest)
BACKEND_MESSAGE(DisplayNameReply)
BACKEND_MESSAGE(TitleDataRequest)
BACKEND_MESSAGE(TitleDataReply)
BACKEND_MESSAGE(PlayerDataReadRequest)
BACKEND_MESSAGE(PlayerDataReadReply)
BACKEND_MESSAGE(PlayerDataWriteRequest)
BACKEND_MESSAGE(StatisticsUpdateRequest)
BACKEND_MESSAGE(LeaderboardRequest)
BACKEND_MESSAGE(LeaderboardAroundRequest)
template Result<LeaderboardReply> decode<LeaderboardReply>(std::string_view body);
BACKEND_MESSAGE(EmptyReply)
BACKEND_MESSAGE(TitleDataSetRequest)
BACKEND_MESSAGE(TitleDataDeleteRequest)
BACKEND_MESSAGE(StatisticDeleteRequest)
BACKEND_MESSAGE(PlayerDataSetRequest)
#undef BACKEND_MESSAGE

}  // namespace backend
