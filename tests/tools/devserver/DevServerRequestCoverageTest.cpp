// Every request the client can send is known to the dev server: the test
// reads the client's sources, finds each place that writes a request frame
// (playermsg::send, and the few writers that build a SocketRequest by hand),
// works out the request id and the reply it awaits (constants, and the
// arguments of the small helpers that forward an id), then sends each id to
// the dev server on the sample world, logged in as the veteran. The server
// must know every one (never log it as an unknown id) and do something with
// it: answer it, or refuse its empty body in its log.

#include "DevServer.h"

#include "DevServerTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace devserverrequestcoverage {

using devtest::Reply;

struct SourceFile {
    std::string path;
    std::string text;
};

/// One request id the client writes, where, and the reply it awaits (0 when
/// it awaits none or the writer names it apart from the id).
struct ClientRequest {
    long id = 0;
    long reply = 0;
    std::string where;
};

std::string trim(const std::string& s) {
    size_t b = 0;
    size_t e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

/// The arguments of the call whose '(' is at `open`, split at top-level commas.
std::vector<std::string> callArguments(const std::string& text, size_t open) {
    std::vector<std::string> args;
    int depth = 0;
    std::string current;
    for (size_t i = open; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(' || c == '[' || c == '{') {
            if (depth++ > 0) current += c;
        } else if (c == ')' || c == ']' || c == '}') {
            if (--depth == 0) {
                args.push_back(trim(current));
                return args;
            }
            current += c;
        } else if (c == ',' && depth == 1) {
            args.push_back(trim(current));
            current.clear();
        } else {
            current += c;
        }
    }
    return args;
}

size_t lineOf(const std::string& text, size_t pos) {
    return static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<long>(pos), '\n')) + 1;
}

/// The function whose body holds `pos`: the last definition header before it
/// (this code base starts definitions at the line's start); its unqualified
/// name and its parameter names.
struct Enclosing {
    std::string name;
    std::vector<std::string> params;
    size_t header = std::string::npos;
};

bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

Enclosing enclosingFunction(const std::string& text, size_t pos) {
    // Walk back over the lines that start in the first column with a name
    // and hold a '(' : the nearest is the definition's header.
    Enclosing found;
    size_t lineEnd = text.rfind('\n', pos);
    while (lineEnd != std::string::npos && lineEnd > 0) {
        const size_t lineStart = text.rfind('\n', lineEnd - 1);
        const size_t begin = lineStart == std::string::npos ? 0 : lineStart + 1;
        const std::string line = text.substr(begin, lineEnd - begin);
        lineEnd = lineStart;
        if (line.empty() || !(std::isalpha(static_cast<unsigned char>(line[0])) || line[0] == '_')) continue;
        const size_t open = line.find('(');
        if (open == std::string::npos || line.compare(0, 9, "namespace") == 0) continue;
        size_t nameEnd = open;
        while (nameEnd > 0 && line[nameEnd - 1] == ' ') --nameEnd;
        size_t nameStart = nameEnd;
        while (nameStart > 0 && identChar(line[nameStart - 1])) --nameStart;
        found.name = line.substr(nameStart, nameEnd - nameStart);
        found.header = begin;
        std::vector<std::string> params = callArguments(text, begin + open);
        for (std::string param : params) {
            param = trim(param.substr(0, param.find('=')));
            size_t e = param.size();
            while (e > 0 && !identChar(param[e - 1])) --e;
            size_t b = e;
            while (b > 0 && identChar(param[b - 1])) --b;
            found.params.push_back(param.substr(b, e - b));
        }
        return found;
    }
    return found;
}

class ClientScan {
public:
    static constexpr long kUnknown = -1;

    explicit ClientScan(const std::string& root) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            m_files.push_back({entry.path().string().substr(root.size() + 1), text.str()});
            m_index[m_files.back().path] = m_files.size() - 1;
        }
        // Named ids: "name = 1NNNN" or "name = 2NNNN" anywhere (constants, enumerators).
        m_fileConstants.resize(m_files.size());
        for (size_t f = 0; f < m_files.size(); ++f) {
            const std::string& text = m_files[f].text;
            for (size_t eq = text.find('='); eq != std::string::npos; eq = text.find('=', eq + 1)) {
                size_t v = eq + 1;
                while (v < text.size() && text[v] == ' ') ++v;
                size_t digits = v;
                while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
                if (digits - v != 5 || (text[v] != '1' && text[v] != '2') || identChar(text[digits])) continue;
                size_t e = eq;
                while (e > 0 && text[e - 1] == ' ') --e;
                size_t b = e;
                while (b > 0 && identChar(text[b - 1])) --b;
                if (b == e || std::isdigit(static_cast<unsigned char>(text[b]))) continue;
                const std::string name = text.substr(b, e - b);
                const long value = std::stol(text.substr(v, 5));
                m_fileConstants[f][name] = value;
                m_constants[name].insert(value);
            }
        }
    }

    /// Every request the client writes.
    std::vector<ClientRequest> requests() {
        std::vector<ClientRequest> out;
        for (size_t f = 0; f < m_files.size(); ++f) {
            const std::string& text = m_files[f].text;
            // The request helper: send(request id, reply id, body).
            if (m_files[f].path.find("detail/Request.h") == std::string::npos) {
                for (size_t at = text.find("playermsg::send("); at != std::string::npos;
                     at = text.find("playermsg::send(", at + 1)) {
                    const std::vector<std::string> args = callArguments(text, at + std::strlen("playermsg::send"));
                    if (args.size() < 2) continue;
                    for (const std::vector<long>& pair : values(f, at, {args[0], args[1]}, 0)) {
                        if (pair[0] == kUnknown) m_unresolved.push_back(where(f, at) + ": " + args[0]);
                        else out.push_back({pair[0], pair[1] == kUnknown ? 0 : pair[1], where(f, at)});
                    }
                }
            }
            // Hand-built frames: the id follows the zero flag byte.
            // (The helper itself writes the id its callers above give.)
            if (text.find("new SocketRequest") == std::string::npos ||
                m_files[f].path.find("detail/Request.h") != std::string::npos)
                continue;
            for (size_t at = text.find("WriteUINT8(0);"); at != std::string::npos;
                 at = text.find("WriteUINT8(0);", at + 1)) {
                const size_t id = text.find("WriteUINT16(", at);
                if (id == std::string::npos || id > at + 80) continue;
                const std::vector<std::string> args = callArguments(text, id + std::strlen("WriteUINT16"));
                if (args.size() != 1) continue;
                for (const std::vector<long>& value : values(f, id, {args[0]}, 0)) {
                    if (value[0] == kUnknown) m_unresolved.push_back(where(f, id) + ": " + args[0]);
                    else out.push_back({value[0], 0, where(f, id)});
                }
            }
        }
        return out;
    }

    const std::vector<std::string>& unresolved() const { return m_unresolved; }

private:
    std::string where(size_t f, size_t pos) const {
        return m_files[f].path + ":" + std::to_string(lineOf(m_files[f].text, pos));
    }

    /// An expression of ids: numbers, named ids, parameters bound by a caller,
    /// sums and differences of them, casts. False when a term is unknown.
    bool evaluate(size_t f, std::string expr, const std::map<std::string, long>& bound, long& value) const {
        static const std::regex cast(R"(static_cast<[^>]*>\s*\(([^()]*)\))");
        expr = std::regex_replace(expr, cast, "$1");
        value = 0;
        int sign = 1;
        std::string term;
        auto addTerm = [&](std::string t) {
            t = trim(t);
            if (t.empty()) return false;
            long v = 0;
            if (std::isdigit(static_cast<unsigned char>(t[0]))) {
                v = std::stol(t);
            } else {
                const size_t colons = t.rfind("::");
                const std::string name = colons == std::string::npos ? t : t.substr(colons + 2);
                const int header = companionHeader(f);
                const int owner = colons == std::string::npos ? -1 : classHeader(trim(t.substr(0, colons)));
                if (bound.count(t)) v = bound.at(t);
                else if (owner >= 0 && m_fileConstants[owner].count(name)) v = m_fileConstants[owner].at(name);
                else if (m_fileConstants[f].count(name)) v = m_fileConstants[f].at(name);
                else if (header >= 0 && m_fileConstants[header].count(name)) v = m_fileConstants[header].at(name);
                else if (m_constants.count(name) && m_constants.at(name).size() == 1) v = *m_constants.at(name).begin();
                else return false;
            }
            value += sign * v;
            return true;
        };
        for (char c : expr) {
            if (c == '+' || c == '-') {
                if (!addTerm(term)) return false;
                term.clear();
                sign = c == '+' ? 1 : -1;
            } else {
                term += c;
            }
        }
        return addTerm(term);
    }

    /// The values `exprs` take at `pos`: one row per way the code gets there
    /// (a parameter takes each caller's argument in turn); kUnknown where an
    /// expression names nothing the scan can work out.
    std::vector<std::vector<long>> values(size_t f, size_t pos, std::vector<std::string> exprs, int depth) {
        // The raid windows name the tower's ids; the lab's are 1200 above.
        bool raid = false;
        static const std::regex raidId(R"(^id\((\d+)\)$)");
        for (std::string& e : exprs) {
            std::smatch m;
            if (std::regex_match(e, m, raidId)) {
                e = m[1];
                raid = true;
            }
        }
        std::vector<long> row(exprs.size(), kUnknown);
        bool constant = true;
        for (size_t i = 0; i < exprs.size(); ++i)
            if (!evaluate(f, exprs[i], {}, row[i])) {
                row[i] = kUnknown;
                constant = false;
            }
        if (constant || depth > 3) {
            if (!raid) return {row};
            std::vector<long> lab = row;
            for (long& v : lab) v += 1200;
            return {row, lab};
        }
        // Forwarded: the enclosing function's callers in this file give the values.
        const Enclosing fn = enclosingFunction(m_files[f].text, pos);
        if (fn.name.empty()) return {row};
        std::vector<std::vector<long>> out;
        const std::string& text = m_files[f].text;
        for (size_t at = text.find(fn.name + "("); at != std::string::npos; at = text.find(fn.name + "(", at + 1)) {
            if (at > 0 && (identChar(text[at - 1]) || text[at - 1] == ':' )) continue;
            const size_t lineStart = text.rfind('\n', at) + 1;
            if (lineStart == at || (at >= fn.header && at <= pos)) continue;  // a definition, or this one
            const std::vector<std::string> args = callArguments(text, at + fn.name.size());
            if (args.size() != fn.params.size()) continue;
            for (const std::vector<long>& callerRow : values(f, at, args, depth + 1)) {
                std::map<std::string, long> bound;
                for (size_t i = 0; i < fn.params.size(); ++i)
                    if (callerRow[i] != kUnknown) bound[fn.params[i]] = callerRow[i];
                std::vector<long> mine(exprs.size());
                for (size_t i = 0; i < exprs.size(); ++i)
                    if (!evaluate(f, exprs[i], bound, mine[i])) mine[i] = kUnknown;
                out.push_back(mine);
            }
        }
        if (out.empty()) return {row};
        return out;
    }

    /// The header named after a class (one file pair per class), or -1.
    int classHeader(const std::string& className) const {
        if (className.empty()) return -1;
        const std::string tail = "/" + className + ".h";
        for (const auto& entry : m_index)
            if (entry.first.size() > tail.size() &&
                entry.first.compare(entry.first.size() - tail.size(), tail.size(), tail) == 0)
                return static_cast<int>(entry.second);
        return -1;
    }

    /// The header of a source file (its class's constants), or -1.
    int companionHeader(size_t f) const {
        const std::string& path = m_files[f].path;
        if (path.size() < 4 || path.compare(path.size() - 4, 4, ".cpp") != 0) return -1;
        const auto it = m_index.find(path.substr(0, path.size() - 4) + ".h");
        return it == m_index.end() ? -1 : static_cast<int>(it->second);
    }

    std::vector<SourceFile> m_files;
    std::map<std::string, size_t> m_index;
    std::vector<std::map<std::string, long>> m_fileConstants;
    std::map<std::string, std::set<long>> m_constants;
    std::vector<std::string> m_unresolved;
};

/// The dev server's log lines, kept for the test to read.
class LogLines {
public:
    devserver::LogSink sink() {
        return [this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lines.push_back(line);
        };
    }
    std::vector<std::string> lines() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

TEST(DevServerRequestCoverage, TheClientsSourcesNameEveryRequestTheyWrite)
{
    ClientScan scan(CLIENT_SOURCES);
    const std::vector<ClientRequest> requests = scan.requests();
    EXPECT_TRUE(scan.unresolved().empty()) << "request ids the scan cannot work out, first: " << scan.unresolved().front();
    std::set<long> ids;
    for (const ClientRequest& r : requests) {
        EXPECT_GE(r.id, 10000) << r.where;
        EXPECT_LT(r.id, 30000) << r.where;
        ids.insert(r.id);
    }
    // Writers of each kind are found: the helper, a forwarded id, the login
    // road's own frames, a raid window's tower and lab ids, the heart beat.
    for (long id : {10101L, 11401L, 11501L, 12604L, 10001L, 12301L, 11201L, 12401L, 11231L, 12431L, 10013L, 10920L})
        EXPECT_TRUE(ids.count(id)) << id;
}

TEST(DevServerRequestCoverage, TheDevServerKnowsEveryRequestTheClientSends)
{
    ClientScan scan(CLIENT_SOURCES);
    std::map<long, std::set<long>> awaited;
    for (const ClientRequest& r : scan.requests()) {
        if (r.reply != 0) awaited[r.id].insert(r.reply);
        else awaited[r.id];
    }
    ASSERT_GT(awaited.size(), 100u);

    devserver::World world;
    std::vector<std::string> errors;
    ASSERT_TRUE(devserver::readWorld(DEVSERVER_WORLD, world, errors)) << (errors.empty() ? "" : errors.front());
    LogLines log;
    devserver::DevServer server(std::move(world), devtest::testSalts(), log.sink());
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;

    std::vector<long> silent;
    std::unique_ptr<devtest::GameClient> client;
    // The log-in request goes last: its empty body logs the connection out.
    std::vector<long> order;
    for (const auto& entry : awaited)
        if (entry.first != 10001) order.push_back(entry.first);
    order.push_back(10001);
    for (long id : order) {
        if (id == 10013) continue;  // the time request itself ends every exchange below
        const std::set<long>& replies = awaited[id];
        if (!client) {
            // A fresh log-in when a request closed the connection.
            client = std::make_unique<devtest::GameClient>(server.gamePort());
            ASSERT_TRUE(client->connected());
            devtest::login(server, *client, "veteran", "seasoned40");
        }
        client->send(static_cast<uint16_t>(id));
        // The time request behind it: its answer ends what the first caused.
        client->send(10013);
        std::vector<uint16_t> answered;
        Reply reply;
        bool ended = false;
        while (client->receive(reply, std::chrono::seconds(5))) {
            if (reply.id == 10014) {
                ended = true;
                break;
            }
            answered.push_back(reply.id);
        }
        if (!ended) client.reset();
        // Answered, or its (empty) body refused in the log: the dev server
        // did something with it. A request awaiting no reply may pass silently.
        const bool awaitsReply = std::any_of(replies.begin(), replies.end(), [](long r) { return r != 0; });
        bool logged = false;
        for (const std::string& line : log.lines())
            logged = logged || (line.find(std::to_string(id)) != std::string::npos && line != "tcp " + std::to_string(id));
        if (awaitsReply && answered.empty() && !logged) silent.push_back(id);
    }
    std::vector<std::string> unknown;
    for (const std::string& line : log.lines())
        if (line.find("unknown message id") != std::string::npos) unknown.push_back(line);
    std::string unknownText;
    for (const std::string& line : unknown) unknownText += "\n  " + line;
    EXPECT_TRUE(unknown.empty()) << unknown.size() << " requests the dev server does not know:" << unknownText;
    std::string silentText;
    for (long id : silent) silentText += " " + std::to_string(id);
    EXPECT_TRUE(silent.empty()) << "requests neither answered nor refused in the log:" << silentText;
}

}  // namespace devserverrequestcoverage
