/*
 * Speaks WebSocket to a loopback port with blocking Winsock calls. Connect sends the upgrade
 * request, checks the 101 answer against the expected accept key, and passes any bytes read past
 * the headers to the frame parser. Receive then takes whole messages from that parser, answers
 * pings and close frames itself, and reads more from the socket only when no complete message is
 * buffered. Sends from any thread are serialised by the send lock, which Close also takes, so a
 * shutdown waits for a frame already being written.
 */
#include "WebSocketClient.h"

#include <ws2tcpip.h>

#include <random>

namespace rt {
namespace {

// One generator per thread, because frames may be sent from several threads at once and a shared
// generator would be raced; it is seeded once from random_device.
std::uint32_t RandomMask() {
    static thread_local std::mt19937 generator{std::random_device{}()};
    return generator();
}

} // namespace

TWebSocketClient::TWebSocketClient() {
    WSADATA data;
    // Each instance holds its own Winsock reference, which the destructor releases only if this
    // startup succeeded.
    FWinsock = ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

TWebSocketClient::~TWebSocketClient() {
    // The destructor is the only place the handle is closed; Close only shuts it down.
    Close();
    if (FSocket != INVALID_SOCKET)
        ::closesocket(FSocket);
    if (FWinsock)
        ::WSACleanup();
}

bool TWebSocketClient::Connect(unsigned short port, const std::string& path, DWORD timeoutMs) {
    FSocket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (FSocket == INVALID_SOCKET)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The handshake must answer in time; later reads wait for messages without a limit.
    const DWORD timeout = timeoutMs;
    ::setsockopt(FSocket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    ::setsockopt(FSocket, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    if (::connect(FSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        Close();
        return false;
    }
    // FClosed starts true, so SendFrame refuses to send until the TCP connection exists; the
    // handshake itself goes out through a raw send.
    FClosed = false;
    // The key is 16 random bytes in base64, a 24-character string; only the low byte of each
    // random draw is used.
    std::string nonce(16, '\0');
    for (auto& c : nonce)
        c = static_cast<char>(RandomMask() & 0xFF);
    const std::string key = ws::Base64Encode(nonce);
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                                "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " + key +
                                "\r\nSec-WebSocket-Version: 13\r\n\r\n";
    if (::send(FSocket, request.data(), static_cast<int>(request.size()), 0) !=
        static_cast<int>(request.size())) {
        Close();
        return false;
    }
    std::string response;
    char buffer[4096];
    // Reads until the blank line that ends the headers, since bytes after it may already be frame
    // data; it gives up once more than 64 KiB has arrived without that line.
    while (response.find("\r\n\r\n") == std::string::npos) {
        const int got = ::recv(FSocket, buffer, sizeof buffer, 0);
        if (got <= 0 || response.size() > 65536) {
            Close();
            return false;
        }
        response.append(buffer, static_cast<std::size_t>(got));
    }
    const auto end = response.find("\r\n\r\n");
    const std::string head = response.substr(0, end);
    // The status line must start with HTTP/1.1 101 and the expected accept value must appear
    // somewhere in the headers; the header name itself is not checked.
    if (head.rfind("HTTP/1.1 101", 0) != 0 || head.find(ws::AcceptKeyFor(key)) == std::string::npos) {
        Close();
        return false;
    }
    // Anything the server sent after the headers, such as a first frame in the same packet, would
    // otherwise be lost.
    FParser.Feed(std::string_view(response).substr(end + 4));
    // A zero SO_RCVTIMEO means no timeout; the send timeout set above stays in force.
    const DWORD forever = 0;
    ::setsockopt(FSocket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&forever), sizeof forever);
    return true;
}

bool TWebSocketClient::SendFrame(ws::TOpcode opcode, const std::string& payload) {
    // The lock keeps frames from concurrent senders, including the pongs sent from Receive, from
    // interleaving on the stream.
    std::lock_guard lock(FSendLock);
    if (FSocket == INVALID_SOCKET || FClosed)
        return false;
    const std::string frame = ws::EncodeClientFrame(opcode, payload, RandomMask());
    std::size_t sent = 0;
    // send may write only part of the frame, so this loops until all of it is out and gives up on
    // the first error or zero.
    while (sent < frame.size()) {
        const int n = ::send(FSocket, frame.data() + sent, static_cast<int>(frame.size() - sent), 0);
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

bool TWebSocketClient::SendText(const std::string& text) {
    return SendFrame(ws::TOpcode::Text, text);
}

std::optional<std::string> TWebSocketClient::Receive() {
    char buffer[65536];
    while (true) {
        // Drains every message already parsed before blocking in recv; pings are answered and
        // skipped, while pongs and other opcodes are dropped.
        while (auto message = FParser.Next()) {
            switch (message->Opcode) {
            case ws::TOpcode::Text:
            case ws::TOpcode::Binary:
                return std::move(message->Payload);
            case ws::TOpcode::Ping:
                SendFrame(ws::TOpcode::Pong, message->Payload);
                break;
            case ws::TOpcode::Close:
                SendFrame(ws::TOpcode::Close, "");
                return std::nullopt;
            default:
                break;
            }
        }
        // A failed parser yields nothing more, so this stops instead of reading further.
        if (FParser.Failed() || FSocket == INVALID_SOCKET || FClosed)
            return std::nullopt;
        // Blocks without limit once Connect has cleared the receive timeout; a Close from another
        // thread makes it return zero or an error.
        const int got = ::recv(FSocket, buffer, sizeof buffer, 0);
        if (got <= 0)
            return std::nullopt;
        FParser.Feed(std::string_view(buffer, static_cast<std::size_t>(got)));
    }
}

void TWebSocketClient::Close() {
    // Only shut down: the socket itself stays until destruction, so a reader blocked on it
    // in another thread wakes up instead of reading from a handle given to someone else.
    std::lock_guard lock(FSendLock);
    // Calling Close twice, or before Connect, does nothing.
    if (FSocket != INVALID_SOCKET && !FClosed) {
        ::shutdown(FSocket, SD_BOTH);
        FClosed = true;
    }
}

} // namespace rt
