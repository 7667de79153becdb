// The vocabulary of a handler, in one include.
#pragma once

// IWYU pragma: begin_exports
#include "base/address.hpp"
#include "base/bytes.hpp"
#include "base/log.hpp"
#include "base/names.hpp"
#include "base/number.hpp"
#include "base/status.hpp"
#include "base/text.hpp"
#include "firmware/catalogue.hpp"
#include "frame/function.hpp"
#include "tree/call.hpp"
#include "tree/constructors.hpp"
#include "tree/lookup.hpp"
#include "tree/values.hpp"
// IWYU pragma: end_exports
