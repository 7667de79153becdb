/*
 * Gives the status mapping triples of status, additional status and opcode, and checks both the
 * value that it returns and the last status code that it records.
 */
#include "firmware/status_map.hpp"

#include <gtest/gtest.h>

namespace voka {
namespace {

TEST(StatusMap, GivesTheResultAndRecordsAdviceOnlyWhereThereIsSome) {
    // No row expects 7 as a recorded code, so finding it afterwards means that nothing was
    // recorded.
    constexpr int kUntouched = 7;
    // Rows that differ in one number show what the result depends on: status 1 with additional 75
    // gives 229 for opcode 57, 213 for opcode 1 and 327 for opcode 2.
    const struct {
        unsigned status, additional, opcode;
        int result, last_status;
    } cases[] = {
        {0, 23, 1, 0, kUntouched},      {1, 0, 1, 116, kUntouched},  {2, 16, 1, 1, 41},
        {1, 19, 29, 32, kUntouched},    {1, 19, 6, 32, 32},          {1, 24, 17, 0, 33},
        {2, 44, 23, 25, kUntouched},    {1, 44, 33, 1, 25},          {1, 75, 57, 229, kUntouched},
        {1, 75, 1, 213, kUntouched},    {1, 75, 2, 327, kUntouched}, {1, 105, 1, 213, kUntouched},
        {1, 105, 2, 5, kUntouched},     {1, 200, 1, 5, kUntouched},  {3, 0, 57, 229, kUntouched},
        {3, 0, 58, 1, kUntouched},      {4, 9, 1, 31, kUntouched},   {5, 0, 1, 196, 196},
        {5, 96, 1, 195, 195},           {5, 1, 1, 5, kUntouched},    {20, 0, 23, 1, 175},
        {30, 0, 169, 55, kUntouched},   {30, 0, 168, 5, kUntouched}, {31, 0, 24, 0, kUntouched},
        {31, 0, 14, 28, kUntouched},    {46, 0, 1, 1, 45},           {66, 103, 69, 236, kUntouched},
        {66, 103, 70, 149, kUntouched}, {66, 0, 100, 149, 149},      {67, 0, 1, 1, kUntouched},
    };
    for (const auto& [status, additional, opcode, result, last_status] : cases) {
        SCOPED_TRACE(testing::Message() << status << ':' << additional << " for opcode " << opcode);
        // The code outlasts a call. Without this line the 41 from the third row would still be
        // there for the fourth, which expects no record.
        record(kUntouched);
        EXPECT_EQ(VokaStatusFromIOCTLResponse(status, additional, opcode), result);
        EXPECT_EQ(last_status_code(), last_status);
    }
}

}  // namespace
}  // namespace voka
