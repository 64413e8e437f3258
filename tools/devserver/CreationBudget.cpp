/*
 * Token bucket per source: the short take() reads the steady clock and the timed one does the
 * refill, both limits and the charge under one lock. forgetIdle() locks nothing itself, so it must
 * be called with m_mutex held.
 */
#include "CreationBudget.h"

#include <algorithm>

namespace devserver {

bool CreationBudget::take(const std::string& source, Kind kind) { return take(source, kind, Clock::now()); }

bool CreationBudget::take(const std::string& source, Kind kind, Clock::time_point now) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_sources.find(source);
    if (found == m_sources.end()) {
        if (m_sources.size() >= kMaxSources) forgetIdle(now);
        if (m_sources.size() >= kMaxSources) return false;
        found = m_sources.emplace(source, Source{}).first;
        found->second.updated = now;
    }
    Source& s = found->second;
    const double seconds = std::chrono::duration<double>(now - s.updated).count();
    if (seconds > 0) {
        // Tokens are fractional: a source at 0 that asks again after 3 seconds has 1.5, takes one
        // and keeps 0.5.
        s.tokens = std::min(kBurst, s.tokens + seconds / kRefillSeconds);
        s.updated = now;
    }
    size_t& made = s.made[static_cast<int>(kind)];
    if (s.tokens < 1 || made >= kMaxPerSource) return false;
    s.tokens -= 1;
    ++made;
    return true;
}

void CreationBudget::forgetIdle(Clock::time_point now) {
    for (auto it = m_sources.begin(); it != m_sources.end();) {
        const double seconds = std::chrono::duration<double>(now - it->second.updated).count();
        // A source left at 90 tokens goes after 20 idle seconds, as 90 + 20 / 2 reaches 100.
        if (it->second.tokens + seconds / kRefillSeconds >= kBurst) it = m_sources.erase(it);
        else ++it;
    }
}

}  // namespace devserver
