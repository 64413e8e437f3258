#pragma once

// The SDK's crash report: installed as the process's terminate handler, it
// writes "PelkException.txt" into the writable folder for an exception that
// nothing caught (its name, reason and the call stack), replacing any
// earlier report, then lets the process end. Nothing installs it unless the
// host asks (PelkConfig::setExceptionHandler).

#include <string>
#include <vector>

class PelkUncaughtExceptionHandler {
public:
    /// Installs the handler as the terminate handler.
    static void setDefaultHandler();
    /// Whether the installed terminate handler is this one.
    static bool isInstalled();
    /// The writable folder the report goes to.
    static std::string applicationDocumentsDirectory();

    /// The report's text for an exception.
    static std::string reportText(const std::string& name, const std::string& reason,
                                  const std::vector<std::string>& callStackSymbols);
    /// Writes the report as "PelkException.txt" in the documents folder, mode
    /// 0600, through a new temporary file and a rename (writeOwnFile);
    /// false when it cannot be written.
    static bool writeReport(const std::string& text);
};
