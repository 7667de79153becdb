// voka-fuzz --target=NAME [LIBFUZZER OPTION]... FOLDER_OR_CASE...: see scripts/fuzz.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "fuzz/targets.hpp"
#include "sim/machine/files.hpp"

namespace {

using voka::fuzz::kTargets;
using voka::fuzz::Target;

// Set once by LLVMFuzzerInitialize(), which libFuzzer calls before the first input, and read for
// each input.
const Target* chosen = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* count, char*** arguments) {
    const std::string_view option = *count > 1 ? (*arguments)[1] : "";
    // Without an argument the option is empty, matches no target, and the list of names is
    // printed.
    chosen = std::ranges::find_if(kTargets,
                                  [&](const Target& one) { return option == "--target=" + std::string(one.name); });
    if (chosen == std::end(kTargets)) {
        std::fputs("The first argument must be one of:\n", stderr);
        for (const Target& target : kTargets) std::fprintf(stderr, "  --target=%s\n", target.name.data());
        std::exit(EXIT_FAILURE);
    }

    // Made absolute before prepare(), because enter_host() changes the working folder to /tmp.
    const std::filesystem::path corpus = std::filesystem::absolute("corpus");
    chosen->prepare();
    unsigned number = 0;
    for (const std::string& seed : chosen->generated_seeds()) {
        voka::sim::write_file(corpus / ("generated-" + std::to_string(number++)), seed);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The answer is not needed here. A broken promise leaves as an exception, which libFuzzer
    // reports as a crash.
    chosen->feed(std::span(data, size));
    return 0;
}
