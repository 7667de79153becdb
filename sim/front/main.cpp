// Stands in for a host tool under that tool's name: asks the model what to print, or runs the
// machine's own tool when the model leaves the job to it.

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sim/channel/message.hpp"

namespace {

using namespace voka::sim;

constexpr int kNotFound = 127;

void print(const std::string& text, FILE* stream) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

[[noreturn]] void become_real_tool(const std::string& name, char** arguments) {
    const char* const path = std::getenv("PATH");
    // The usual system directories serve as a fallback, and the last colon lets the loop see the
    // final directory too.
    std::string rest = std::string(path != nullptr ? path : "") + ":/usr/sbin:/sbin:/usr/bin:/bin:";
    for (std::size_t end = 0; (end = rest.find(':')) != std::string::npos; rest.erase(0, end + 1)) {
        std::string directory = rest.substr(0, end);
        if (!directory.empty() && directory != kToolDirectory)
            execv(directory.append("/").append(name).c_str(), arguments);
    }
    print(name + ": command not found\n", stderr);
    _exit(kNotFound);
}

int run_real_tool(const std::string& name, char** arguments, const std::string& trailer) {
    // Without a trailer there is no fork, and the tool replaces this process. With one, the parent
    // has to outlive the tool to print after it.
    const pid_t child = trailer.empty() ? 0 : fork();
    if (child == 0) become_real_tool(name, arguments);

    int status = 0;
    // A failed fork or a tool ended by a signal counts as a plain failure, without the trailer.
    if (child < 0 || waitpid(child, &status, 0) < 0 || !WIFEXITED(status)) return EXIT_FAILURE;
    if (WEXITSTATUS(status) == 0) print(trailer, stdout);
    return WEXITSTATUS(status);
}

}  // namespace

int main(int count, char** arguments) {
    std::string name = arguments[0];
    // Without a slash npos + 1 is 0, and nothing is erased.
    name.erase(0, name.rfind('/') + 1);

    std::array<char, PATH_MAX> directory{};
    std::vector<std::string> fields{getcwd(directory.data(), directory.size()) != nullptr ? directory.data() : "/",
                                    name};
    fields.insert(fields.end(), arguments + 1, arguments + count);

    const auto reply = call_model(Call::tool, std::move(fields));
    // With no reply from the model, the real tool runs as if this program were not there.
    if (!reply) become_real_tool(name, arguments);
    if (reply->number == kRunRealTool) return run_real_tool(name, arguments, reply->fields[0]);
    // Otherwise the reply holds the text for both streams, and its number becomes the exit status.
    print(reply->fields[0], stdout);
    print(reply->fields[1], stderr);
    return reply->number;
}
