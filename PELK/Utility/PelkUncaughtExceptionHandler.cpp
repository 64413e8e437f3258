/*
 * Turns an exception that nothing caught into a text report on disk. Once setDefaultHandler has
 * installed it, onTerminate reads the exception, collects the call stack, passes both through
 * reportText and writeReport, and aborts the process.
 */
#include "Utility/PelkUncaughtExceptionHandler.h"

#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <typeinfo>

#include "Common/ClientStateFiles.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/OwnFile.h"

namespace {

void onTerminate()
{
    std::string name = "unknown";
    std::string reason;
    // Null when terminate was called with no exception in flight, for instance by destroying a
    // joinable thread; the name then stays "unknown". Rethrowing is how the type and text are
    // reached.
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& error) {
            name = typeid(error).name();
            reason = error.what();
        } catch (...) {
            name = "non-standard exception";
        }
    }
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    std::vector<std::string> symbols;
    // The result is one allocated block, so a single free covers the array and its strings. On
    // null the report goes out without a stack.
    if (char** names = ::backtrace_symbols(frames, count)) {
        for (int i = 0; i < count; ++i) symbols.emplace_back(names[i]);
        std::free(names);
    }
    PelkUncaughtExceptionHandler::writeReport(PelkUncaughtExceptionHandler::reportText(name, reason, symbols));
    // A terminate handler must not return.
    std::abort();
}

}  // namespace

void PelkUncaughtExceptionHandler::setDefaultHandler() { std::set_terminate(&onTerminate); }

bool PelkUncaughtExceptionHandler::isInstalled() { return std::get_terminate() == &onTerminate; }

std::string PelkUncaughtExceptionHandler::applicationDocumentsDirectory()
{
    return engine::CCFileUtils::sharedFileUtils()->getWritablePath();
}

std::string PelkUncaughtExceptionHandler::reportText(const std::string& name, const std::string& reason,
                                                     const std::vector<std::string>& callStackSymbols)
{
    const std::string bar(13, '=');
    std::string text = bar + "异常崩溃报告" + bar + "\nname:\n" + name + "\nreason: \n" + reason + "\ncallStackSymbols:\n";
    for (size_t i = 0; i < callStackSymbols.size(); ++i) {
        // Separates the lines, so the text ends without a line break.
        if (i > 0) text += "\n";
        text += callStackSymbols[i];
    }
    return text;
}

bool PelkUncaughtExceptionHandler::writeReport(const std::string& text)
{
    // The report may name what the player was doing: readable by its owner only.
    return engine::platform::writeOwnFile(applicationDocumentsDirectory() + ClientStateFiles::kSdkCrashReport, text, 0600);
}
