#pragma once

#include <string>
#include <vector>

// The forbidden-word list of "xml/dirtywords.xml": names containing a word
// are refused, free texts get each word masked with asterisks. Words are
// matched as raw UTF-8 bytes: no case, width or space folding. Main thread only.
class QD_DirtyWordsCheck {
public:
    /// The filter, built (and its list read) on first use; lives to process exit.
    static QD_DirtyWordsCheck* getInstance();

    /// Appends every word of the file: children named "dirtyword" whose first
    /// attribute is named "word" and not empty. No file: nothing is added.
    void initWords();

    /// True when some word occurs in `text` (null counts as empty).
    bool checkDatabuf(const char* text) const;

    /// Replaces each occurrence of each word, in list order, by as many "*" as
    /// the word has bytes; later words see the text as earlier ones left it.
    void replaceDirtys(std::string* text) const;

    /// Reads the word file. The process's filter is getInstance(); a separate
    /// instance reads the file afresh.
    QD_DirtyWordsCheck();

private:
    /// In file order.
    std::vector<std::string> m_vecWords;
};
