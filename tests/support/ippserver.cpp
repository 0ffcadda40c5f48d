// SPDX-License-Identifier: GPL-3.0-or-later
// ipp_server BEHAVIOUR: a small print server on 127.0.0.1 for the tests, with
// one printer "PDF", the default. It prints the port it listens on as the
// first line of its output, then "job N BYTES" for each job it was sent in
// full, "answered OPERATION" for each other request it answered, and, for
// drip and huge, "sent BYTES": how much of the answer went out before the
// other side hung up. Every request but a job is
// answered as a print server would; a job is answered according to BEHAVIOUR:
//
//   ok        successful-ok with a job-id
//   slow      the same, two seconds after the job arrived
//   noid      successful-ok without a job-id
//   drip      a good answer, one byte every three seconds
//   huge      an answer without end, as fast as it is taken
//   closed    the connection closed, no answer
//   broken    half an answer, then closed
//   garbage   bytes that are no answer, then closed
//   silent    no answer at all, the connection left open
//
// Bounded: it ends after two minutes or 200 connections, whichever comes
// first, and each connection after a minute.
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace
{

std::string g_behaviour;
int g_port = 0;
std::atomic<int> g_jobs{0};
std::mutex g_output;
const auto g_end = std::chrono::steady_clock::now() + std::chrono::minutes(2);

using Clock = std::chrono::steady_clock;

bool sendAll(int fd, const std::string &bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// Reads at least one more byte into buffer; false at the end, on an error or
// once the connection's minute is over.
bool readMore(int fd, std::string &buffer, Clock::time_point until)
{
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, int(std::min<long long>(left.count(), 1000))) <= 0)
            continue;
        char chunk[65536];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            return false;
        buffer.append(chunk, size_t(n));
        return true;
    }
}

void report(const char *what, size_t n)
{
    const std::lock_guard lock(g_output);
    std::printf("%s %zu\n", what, n);
    std::fflush(stdout);
}

std::string lower(std::string s)
{
    for (char &c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// IPP encoding of the few attributes the answers carry.
void attribute(std::string &out, uint8_t tag, const std::string &name, const std::string &value)
{
    out += char(tag);
    out += char(name.size() >> 8);
    out += char(name.size() & 0xff);
    out += name;
    out += char(value.size() >> 8);
    out += char(value.size() & 0xff);
    out += value;
}
std::string integer(uint32_t v)
{
    return std::string{char(v >> 24), char((v >> 16) & 0xff), char((v >> 8) & 0xff),
                       char(v & 0xff)};
}

std::string answer(uint32_t requestId, uint16_t operation, bool withJobId)
{
    std::string out{char(2), char(0), char(0), char(0)}; // IPP 2.0, successful-ok
    out += integer(requestId);
    out += char(0x01);
    attribute(out, 0x47, "attributes-charset", "utf-8");
    attribute(out, 0x48, "attributes-natural-language", "en");
    const std::string uri = "ipp://127.0.0.1:" + std::to_string(g_port) + "/printers/PDF";
    if (operation == 0x0002) { // Print-Job
        out += char(0x02);
        if (withJobId)
            attribute(out, 0x21, "job-id", integer(uint32_t(g_jobs.load())));
        attribute(out, 0x23, "job-state", integer(3));
    } else {
        out += char(0x04);
        attribute(out, 0x42, "printer-name", "PDF");
        attribute(out, 0x45, "printer-uri-supported", uri);
        attribute(out, 0x23, "printer-state", integer(3));
        attribute(out, 0x22, "printer-is-accepting-jobs", std::string(1, char(1)));
    }
    out += char(0x03);
    return out;
}

std::string httpHeader(size_t length)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " +
           std::to_string(length) + "\r\nConnection: close\r\n\r\n";
}

void serve(int fd)
{
    const auto until = std::min(Clock::now() + std::chrono::minutes(1), g_end);
    std::string in;
    size_t headerEnd;
    while ((headerEnd = in.find("\r\n\r\n")) == std::string::npos)
        if (!readMore(fd, in, until))
            return (void)::close(fd);
    const std::string header = lower(in.substr(0, headerEnd));
    std::string body = in.substr(headerEnd + 4);
    if (header.find("expect: 100-continue") != std::string::npos)
        sendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n");
    if (const size_t at = header.find("content-length:"); at != std::string::npos) {
        const size_t length = std::strtoul(header.c_str() + at + 15, nullptr, 10);
        while (body.size() < length)
            if (!readMore(fd, body, until))
                return (void)::close(fd);
    } else if (header.find("transfer-encoding: chunked") != std::string::npos) {
        // Chunks: SIZE\r\nDATA\r\n ... 0\r\n\r\n
        std::string raw = body, data;
        size_t at = 0;
        for (;;) {
            size_t eol;
            while ((eol = raw.find("\r\n", at)) == std::string::npos)
                if (!readMore(fd, raw, until))
                    return (void)::close(fd);
            const size_t size = std::strtoul(raw.c_str() + at, nullptr, 16);
            while (raw.size() < eol + 2 + size + 2)
                if (!readMore(fd, raw, until))
                    return (void)::close(fd);
            data += raw.substr(eol + 2, size);
            at = eol + 2 + size + 2;
            if (size == 0)
                break;
        }
        body = data;
    }
    if (body.size() < 8)
        return (void)::close(fd);
    const uint16_t operation = uint16_t((uint8_t(body[2]) << 8) | uint8_t(body[3]));
    const uint32_t requestId = (uint32_t(uint8_t(body[4])) << 24) |
                               (uint32_t(uint8_t(body[5])) << 16) |
                               (uint32_t(uint8_t(body[6])) << 8) | uint32_t(uint8_t(body[7]));
    const bool job = operation == 0x0002;
    if (job) {
        const int n = ++g_jobs;
        const std::lock_guard lock(g_output);
        std::printf("job %d %zu\n", n, body.size());
        std::fflush(stdout);
    }
    const std::string &b = job ? g_behaviour : std::string("ok");
    const std::string good = answer(requestId, operation, b != "noid");
    if (b == "ok" || b == "noid") {
        sendAll(fd, httpHeader(good.size()) + good);
        if (!job) {
            const std::lock_guard lock(g_output);
            std::printf("answered %#06x\n", unsigned(operation));
            std::fflush(stdout);
        }
    } else if (b == "slow") {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        sendAll(fd, httpHeader(good.size()) + good);
    } else if (b == "drip") {
        const std::string all = httpHeader(good.size()) + good;
        size_t sent = 0;
        for (char c : all) {
            // A byte sent after the other side has gone fails only later.
            pollfd gone{fd, POLLRDHUP, 0};
            if (::poll(&gone, 1, 0) > 0 || !sendAll(fd, std::string(1, c)) || Clock::now() > until)
                break;
            ++sent;
            std::this_thread::sleep_for(std::chrono::seconds(3));
        }
        report("sent", sent);
    } else if (b == "huge") {
        // A group of attributes that never ends, in chunks: one long text
        // after another, as fast as they are taken.
        std::string start = "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\n"
                            "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
        const std::string head = good.substr(0, good.size() - 1); // without the end tag
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", head.size());
        start += size + head + "\r\n";
        size_t sent = 0;
        if (sendAll(fd, start)) {
            std::string attributes;
            for (int i = 0; i < 32; ++i)
                attribute(attributes, 0x41, "printer-info", std::string(30000, 'x'));
            std::snprintf(size, sizeof size, "%zx\r\n", attributes.size());
            const std::string chunk = size + attributes + "\r\n";
            while (Clock::now() < until && sendAll(fd, chunk))
                sent += chunk.size();
        }
        report("sent", sent);
    } else if (b == "broken") {
        const std::string all = httpHeader(good.size()) + good;
        sendAll(fd, all.substr(0, all.size() - good.size() / 2));
    } else if (b == "garbage") {
        std::string noise;
        for (int i = 0; i < 4096; ++i)
            noise += char((i * 7919 + 13) & 0xff);
        sendAll(fd, noise);
    } else if (b == "silent") {
        std::string rest;
        while (readMore(fd, rest, until)) {
        }
    }
    ::close(fd); // "closed", and the end of every other answer
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: ipp_server BEHAVIOUR\n");
        return 2;
    }
    g_behaviour = argv[1];
    signal(SIGPIPE, SIG_IGN);
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr *>(&address), size) != 0 ||
        ::listen(listener, 16) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &size) != 0) {
        std::perror("ipp_server");
        return 1;
    }
    g_port = ntohs(address.sin_port);
    std::printf("%d\n", g_port);
    std::fflush(stdout);
    for (int connections = 0; connections < 200 && Clock::now() < g_end; ++connections) {
        pollfd p{listener, POLLIN, 0};
        if (::poll(&p, 1, 1000) <= 0) {
            --connections;
            continue;
        }
        const int fd = ::accept(listener, nullptr, nullptr);
        if (fd >= 0)
            std::thread(serve, fd).detach();
    }
    return 0;
}
