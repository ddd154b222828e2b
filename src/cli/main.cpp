// quillmore-scan: scans one location and prints a report, a JSON summary or an ncdu export.
#include "CommandLine.h"
#include "DiskScanner.h"
#include "FileErrors.h"
#include "JsonSummary.h"
#include "NcduExport.h"
#include "ProgressLine.h"
#include "TextReport.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <variant>

using namespace quillmore;
using namespace quillmore::cli;

namespace {

constexpr int exitFailure = 1;
constexpr int exitUsage = 2;
constexpr int exitInterrupted = 130;

void printError(const std::string& message)
{
    std::fprintf(stderr, "quillmore-scan: %s\n", message.c_str());
}

// A deep tree keeps one open descriptor per nesting level while it is read.
// Turns SIGINT and SIGTERM into a cancellation of the running scan. The signals are blocked in
// every thread (the mask is set before any thread exists and inherited), and one thread waits
// for them, so the cancellation runs as ordinary code rather than in a signal handler.
class Interruption
{
  public:
    Interruption()
    {
        sigemptyset(&m_signals);
        sigaddset(&m_signals, SIGINT);
        sigaddset(&m_signals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &m_signals, nullptr);
    }

    void startWaiting()
    {
        std::thread([this] {
            for (;;) {
                int signal = 0;
                if (sigwait(&m_signals, &signal) != 0)
                    continue;
                std::lock_guard lock(m_mutex);
                // Once the scan is over the result is being written, and a second signal means
                // the cancellation is not quick enough: stop at once, as the user asked.
                if (m_scanEnded || m_interrupted)
                    _exit(exitInterrupted);
                m_interrupted = true;
                if (m_stream)
                    m_stream->cancel();
            }
        }).detach();
    }

    // False when an interruption came first.
    bool attach(ScanStream* stream)
    {
        std::lock_guard lock(m_mutex);
        if (m_interrupted)
            return false;
        m_stream = stream;
        return true;
    }

    // After this, an interruption ends the process. True when one came during the scan.
    bool detach()
    {
        std::lock_guard lock(m_mutex);
        m_stream = nullptr;
        m_scanEnded = true;
        return m_interrupted;
    }

  private:
    sigset_t m_signals;
    std::mutex m_mutex;
    ScanStream* m_stream = nullptr;
    bool m_interrupted = false;
    bool m_scanEnded = false;
};

class ProgressDisplay
{
  public:
    ProgressDisplay() : m_enabled(isatty(STDERR_FILENO)) {}

    void show(const ScanProgress& progress)
    {
        if (!m_enabled)
            return;
        winsize size{};
        const size_t columns =
            ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : 80;
        // One column short of the width: a full line would wrap on some terminals.
        const std::string line = progressLine(progress, columns - 1);
        std::fprintf(stderr, "\r%s\x1b[K", line.c_str());
        std::fflush(stderr);
        m_shown = true;
    }

    void erase()
    {
        if (!m_shown)
            return;
        std::fputs("\r\x1b[K", stderr);
        std::fflush(stderr);
        m_shown = false;
    }

  private:
    bool m_enabled;
    bool m_shown = false;
};

bool isNonFolder(const std::string& path)
{
    struct stat status
    {
    };
    return stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

// Writes all of `text`; false (errno set) when the output refused it.
bool writeAll(std::FILE* out, std::string_view text)
{
    return std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
}

int writeFailure(const char* what)
{
    printError(std::string("couldn't write ") + what + ": " + std::strerror(errno));
    return exitFailure;
}

// The finished tree stays referenced from here until the process ends: freeing millions of
// nodes one by one just before exit costs tens of milliseconds and gains nothing.
FileNodePtr* keptUntilExit = nullptr;

int run(const Options& options, Interruption& interruption)
{
    const bool exportToStandardOutput = options.exportPath && *options.exportPath == "-";
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> exportFile(nullptr, &std::fclose);
    if (options.exportPath && !exportToStandardOutput) {
        // Opened before the scan so that a bad destination fails at once, not after a long scan.
        exportFile.reset(std::fopen(options.exportPath->c_str(), "wb"));
        if (!exportFile) {
            printError("couldn't create " + *options.exportPath + ": " + std::strerror(errno));
            return exitFailure;
        }
    }

    ProgressDisplay progressDisplay;
    const auto start = std::chrono::steady_clock::now();
    ScanStream stream = DiskScanner::scan(options.path);
    FileNodePtr root;
    if (interruption.attach(&stream)) {
        while (std::optional<ScanEvent> event = stream.next()) {
            if (event->kind == ScanEvent::Kind::Progress) {
                progressDisplay.show(event->progress);
            } else {
                root = std::move(event->root);
                break;
            }
        }
    }
    const bool interrupted = interruption.detach();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    progressDisplay.erase();

    if (interrupted || !root) {
        const std::optional<ScanError> error = stream.error();
        stream.cancelAndWait();
        if (interrupted || !error || error->isCancelled())
            return exitInterrupted;
        const std::string& path = error->path.empty() ? options.path : error->path;
        std::fprintf(stderr, "%s\n",
                     platform::describeFileError(error->code, path, !isNonFolder(path)).c_str());
        return exitFailure;
    }

    // A location that exists but cannot be listed at all cannot be reported on either.
    if (root->isDirectory() && root->isAccessDenied()) {
        std::fprintf(stderr, "%s\n", platform::describeFileError(EACCES, root->id(), true).c_str());
        return exitFailure;
    }

    keptUntilExit = new FileNodePtr(root);

    const NcduMetadata metadata{QUILLMORE_VERSION, static_cast<int64_t>(std::time(nullptr))};
    if (exportFile) {
        bool written = writeNcduExport(exportFile.get(), *root, metadata);
        int writeErrno = errno;
        if (std::fclose(exportFile.release()) != 0 && written) {
            written = false;
            writeErrno = errno;
        }
        if (!written) {
            errno = writeErrno;
            return writeFailure(options.exportPath->c_str());
        }
    }
    if (exportToStandardOutput) {
        if (!writeNcduExport(stdout, *root, metadata))
            return writeFailure("the export");
    } else if (options.json) {
        const QByteArray summary = jsonSummary(*root, options.top, seconds);
        if (!writeAll(stdout, std::string_view(summary.constData(), summary.size())))
            return writeFailure("the summary");
    } else if (!writeAll(stdout, textReport(*root, options.top))) {
        return writeFailure("the report");
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Before any thread exists, so that every thread inherits the blocked signals.
    Interruption interruption;
    // A closed pipe must turn into a write error we report, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);

    const ParsedArguments parsed =
        parseArguments(std::span<const char* const>(argv + 1, static_cast<size_t>(argc - 1)));
    if (std::holds_alternative<HelpRequest>(parsed)) {
        std::printf("%s\n", usageLine);
        return std::fflush(stdout) == 0 ? 0 : writeFailure("the usage");
    }
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        printError(error->message);
        std::fprintf(stderr, "%s\n", usageLine);
        return exitUsage;
    }
    interruption.startWaiting();
    return run(std::get<Options>(parsed), interruption);
}
