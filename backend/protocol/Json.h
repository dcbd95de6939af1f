#pragma once

#include <string>
#include <string_view>

#include "backend/protocol/ApiError.h"
#include "backend/protocol/Messages.h"
#include "backend/protocol/Result.h"

namespace backend {

/// The JSON form of every message in Messages.h. `encode` writes compact JSON; `decode`
/// checks the syntax, that the body is an object, that every required field is present with
/// its type (integers in range) and fails with a 400 ApiError (code invalid_json or
/// invalid_request) whose message names the field. Unknown fields are ignored.
template <class T>
[[nodiscard]] std::string encode(const T& message);

template <class T>
[[nodiscard]] Result<T> decode(std::string_view body);

/// `{"error": {"code": ..., "message": ...}}` for `error`.
[[nodiscard]] std::string encodeError(const ApiError& error);
/// Reads an error body; gives a body that is not one as message, with code invalid_reply.
[[nodiscard]] ApiError decodeError(int status, std::string_view body);

}  // namespace backend
