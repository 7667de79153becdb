/*
 * Maps the running kernel's release text to a numeric distribution code. find_os_distribution
 * takes the text from uname through kernel_release and hands it to distribution_of, which searches
 * a fixed table from the top.
 */
#include "host/distribution.hpp"

#include <sys/utsname.h>

#include "base/log.hpp"
#include "base/names.hpp"

namespace voka {
namespace {

/// The first row that occurs in a release wins, so a longer text stands before one that it contains.
constexpr Named kReleases[] = {
    {5, "2.6.16.60-0.54.5"},  {9, "2.6.32.12-0.7.1.xs5"},
    {9, "2.6.27.42-0.1"},     {7, "2.6.16.60-0.21"},
    {4, "2.6.32.12-0.7"},     {8, "2.6.16.60-0.81.1"},
    {8, "2.6.16.60-0.85.1"},  {1, "2.6.18-164"},
    {2, "2.6.18-194"},        {6, "2.6.18-235"},
    {6, "2.6.18-238"},        {12, "2.6.18-348"},
    {3, "2.6.32-71"},         {3, "2.6.32-125"},
    {3, "2.6.32-131.0.5"},    {3, "2.6.32-131.0.15"},
    {11, "2.6.9-100"},        {10, "2.6.18-262"},
    {10, "2.6.18-266"},       {13, "3.0.76-0"},
    {14, "2.6.18-371"},       {15, "3.0.13-0.27"},
    {16, "2.6.39-400.206.0"}, {21, "3.8.13-58"},
    {22, "3.8.13-91"},        {18, "3.10.0+0"},
    {17, "3.10.0"},           {19, "2.6.32-358"},
    {23, "4.4.0+1"},          {20, "3.12.28"},
};

}  // namespace

std::string kernel_release() {
    utsname system{};
    return uname(&system) == 0 ? system.release : "";
}

int distribution_of(std::string_view release) {
    for (const Named& row : kReleases) {
        // A row matches anywhere in the release, so suffixes do no harm: "2.6.18-194.el5" gives 2.
        // Order decides between overlapping rows: "3.10.0+0" has to stand before "3.10.0", or its
        // code 18 could not be reached.
        if (contains(release, row.name)) return static_cast<int>(row.code);
    }
    return kUnknownDistribution;
}

int find_os_distribution() {
    const std::string release = kernel_release();
    log_info("%s: str = %s\n", __func__, release.c_str());
    const int code = distribution_of(release);
    // An unlisted release is logged and passed on as kUnknownDistribution; callers have to expect
    // that code.
    if (code == kUnknownDistribution) log_info("%s: %s not found\n", __func__, release.c_str());
    return code;
}

}  // namespace voka
