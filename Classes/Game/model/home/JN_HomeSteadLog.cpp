/*
 * Reads one log entry and makes two texts from it: a plain one stored while reading and a rich one
 * built on each request. The time mark is made first because both texts begin with it. Names go
 * into the plain text as received, but are escaped for the rich text, where markup has a meaning.
 */
#include "model/home/JN_HomeSteadLog.h"

#include <cstdio>
#include <ctime>

#include "model/base/PrintedText.h"
#include "Common/SerBuffer.h"
#include "model/base/NSGameHelper.h"
#include "model/home/detail/Wire.h"

namespace {

/// A name from another player made safe inside the line's markup: it can
/// neither open a tag nor break the line ("/n" keeps a full-width solidus).
std::string markupSafe(const std::string& name)
{
    std::string text = NSGameHelper::escapeRichText(name);
    // Only the solidus is replaced and the "n" stays, so "a/nb" still reads as a slash followed by
    // "nb". The search can resume at the same place because the bytes put there no longer match.
    for (size_t at = text.find("/n"); at != std::string::npos; at = text.find("/n", at))
        text.replace(at, 1, "\xEF\xBC\x8F");  // U+FF0F
    return text;
}

}  // namespace

JN_HomeSteadLog* JN_HomeSteadLog::create()
{
    auto* log = new JN_HomeSteadLog();
    // The caller must retain the log, or add it to an array, to keep it beyond the current
    // autorelease pool.
    log->autorelease();
    return log;
}

bool JN_HomeSteadLog::read(SerBuffer* buf)
{
    if (!buf) return false;
    homewire::readString(buf, m_sRoleName);
    buf->ReadUINT8(&m_nType);
    buf->ReadUINT8(&m_nMachineNumber);
    homewire::readString(buf, m_sMonsterName);
    buf->ReadUINT8(&m_nAddProduct);
    buf->ReadUINT32(&m_nTrigerTime);
    // mark() must run before format(), which copies the mark into the text; the other order would
    // show the date of the previous read.
    mark();
    format();
    return true;
}

void JN_HomeSteadLog::mark()
{
    const std::time_t when = static_cast<std::time_t>(getTrigerTime());
    std::tm local{};
    // On failure the earlier mark stays, which is empty for a new log.
    if (!localtime_r(&when, &local)) return;
    // tm counts years from 1900 and months from 0, so 123 and 10 print as 2023 and 11.
    m_sMark = printedText("%d年%d月%d日 %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                        local.tm_min, local.tm_sec);
}

void JN_HomeSteadLog::format()
{
    const char* markText = getMark().c_str();
    const char* name = getRoleName().c_str();
    switch (getType()) {
        case kCharge:
            // The doubled percent sign prints a single one: an add of 5 ends the line with "5%".
            m_sLogString = printedText("%s\t %s 为您的%d号机进行充能,%d号机的产能增加了%d%%", markText, name,
                                     getMachineNumber(), getMachineNumber(), getAddProduct());
            break;
        case kFusion:
            m_sLogString = printedText("%s\t %s 为您的%s进行基因融合,您今天炼金工厂的总产量增加%d%%", markText, name,
                                     getMonsterName().c_str(), getAddProduct());
            break;
        // Clearing keeps the text of an earlier read from staying when the object is read again
        // with another type.
        default: m_sLogString.clear(); break;
    }
}

// Uses the target at the time of the call, so setTarget still takes effect after read; the stored
// plain text does not mention the target.
std::string JN_HomeSteadLog::getRichText() const
{
    const std::string name = markupSafe(getRoleName());
    const std::string target = markupSafe(getTarget());
    switch (getType()) {
        case kCharge:
            // The "/n" after the mark is the markup's own line break, which is why markupSafe
            // removes that pair from names. The target is passed twice, as owner of the machine
            // and as the one whose output grows, and the arguments must follow the placeholders
            // exactly.
            return printedText("<prop ff00fa7c-26>%s/n<prop ffffffff-24>%s <prop ff00fdff-24>为<prop ffffffff-24> %s "
                             "<prop ff00fdff-24>的<prop ffffe100-24> %d <prop ff00fdff-24>号机器 进行充能，"
                             "<prop ffffffff-24> %s <prop ff00fdff-24>的产量增加<prop ffffe100-24> %d%%"
                             "<prop ffff33ff-24>。<prop ffff33ff-24>",
                             getMark().c_str(), name.c_str(), target.c_str(), getMachineNumber(), target.c_str(),
                             getAddProduct());
        // Same layout as the charge line, but the pet's name takes the place of the machine
        // number, so this argument is a string and not an integer.
        case kFusion: {
            const std::string monster = markupSafe(getMonsterName());
            return printedText("<prop ff00fa7c-26>%s/n<prop ffffffff-24>%s <prop ff00fdff-24>为<prop ffffffff-24> %s "
                             "<prop ff00fdff-24>的<prop ffffe100-24> %s <prop ff00fdff-24>进行基因融合，"
                             "<prop ffffffff-24> %s <prop ff00fdff-24>的炼金工厂总产量增加<prop ffffe100-24> %d%%"
                             "<prop ffff33ff-24>。<prop ffff33ff-24>",
                             getMark().c_str(), name.c_str(), target.c_str(), monster.c_str(), target.c_str(),
                             getAddProduct());
        }
        default: return std::string();
    }
}
