/*
 * Serves HTTP on the loopback address, either from a fixed map of pages or from files below a
 * folder. Start binds and listens, then runs Serve on its own thread. Serve accepts connections
 * and hands each one to a thread running Answer. FOpen, guarded by FLock, lists the sockets that
 * are still open. The destructor stops work in this order: wake the accept loop, join it, close
 * the listener, shut down the open clients, and join their threads.
 */
#include "LocalHttpServer.h"

#include "common/ScopeExit.h"
#include "common/Vex.Windows.h"

#include <ws2tcpip.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace demo {
namespace {

struct WinsockSession {
    // Winsock is started once, on the first bind, through the function-local static in
    // BindLoopback.
    WinsockSession() {
        WSADATA data;
        ::WSAStartup(MAKEWORD(2, 2), &data);
    }
};

vex::UniqueSocket BindLoopback(unsigned short& port) {
    static WinsockSession winsock;
    vex::UniqueSocket s(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a port; getsockname reads back the port actually bound and
    // writes it into port.
    address.sin_port = htons(port);
    // When bind fails, an empty socket is returned and port is left unchanged.
    if (::bind(s.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return {};
    int length = sizeof address;
    ::getsockname(s.get(), reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return s;
}

// Bound and listening, or empty. The system completes connections before anyone accepts them.
vex::UniqueSocket ListenLoopback(unsigned short& port) {
    vex::UniqueSocket s = BindLoopback(port);
    if (s && ::listen(s.get(), 16) != 0)
        s.reset();
    return s;
}

std::string ContentTypeFor(const std::wstring& file) {
    static const std::map<std::wstring, std::string> types = {
        {L".html", "text/html; charset=utf-8"},
        {L".js", "text/javascript; charset=utf-8"},
        {L".css", "text/css; charset=utf-8"},
        {L".json", "application/json"},
        {L".png", "image/png"},
        {L".svg", "image/svg+xml"},
        {L".wav", "audio/wav"},
    };
    // The extension is everything from the last dot and is compared case-sensitively. "a.min.js"
    // gives ".js", and ".PNG" gives the octet-stream default.
    const auto dot = file.rfind(L'.');
    const auto it = dot == std::wstring::npos ? types.end() : types.find(file.substr(dot));
    return it != types.end() ? it->second : "application/octet-stream";
}

bool ReadWhole(const std::wstring& file, std::string& body) {
    std::ifstream in(std::filesystem::path(file), std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    body = text.str();
    return true;
}

} // namespace

TLocalHttpServer::TLocalHttpServer(std::map<std::string, THttpPage> pages, unsigned short port)
    : FPages(std::move(pages)) {
    Start(port);
}

TLocalHttpServer::TLocalHttpServer(std::wstring folder, unsigned short port) : FFolder(std::move(folder)) {
    Start(port);
}

void TLocalHttpServer::Start(unsigned short port) {
    FPort = port;
    // FPort receives the port actually bound. If listening fails, no thread starts and the
    // destructor returns at once.
    FListener = ListenLoopback(FPort);
    if (!FListener)
        return;
    FThread = std::thread([this] { Serve(); });
}

TLocalHttpServer::~TLocalHttpServer() {
    if (!FListener)
        return;
    // FStopping is set before the wake-up connection, so Serve sees it as soon as accept returns.
    FStopping = true;
    // Closing the socket does not wake a blocked accept everywhere (Wine): a last client does.
    vex::UniqueSocket wake(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(FPort);
    ::connect(wake.get(), reinterpret_cast<sockaddr*>(&address), sizeof address);
    // The accept thread is joined before the listener closes, and FClients is only touched by that
    // thread, so the loop below needs no lock.
    FThread.join();
    wake.reset();
    FListener.reset();
    // A browser keeps idle connections open: end them, so their threads return.
    {
        std::lock_guard lock(FLock);
        // Shutting a socket down makes a recv blocked in Answer return, so that thread ends.
        for (SOCKET client : FOpen)
            ::shutdown(client, SD_BOTH);
    }
    for (auto& client : FClients)
        client.join();
}

std::wstring TLocalHttpServer::Url(const std::string& path) const {
    return L"http://127.0.0.1:" + std::to_wstring(FPort) + std::wstring(path.begin(), path.end());
}

THttpPage TLocalHttpServer::PageFor(const std::string& path) const {
    const THttpPage missing{404, "text/plain", "not found"};
    // A mapped page is checked first and takes precedence over a file of the same path.
    if (const auto it = FPages.find(path); it != FPages.end())
        return it->second;
    // Only plain names below the folder: no parent steps, no drive or stream syntax.
    if (FFolder.empty() || path.empty() || path[0] != '/' || path.find("..") != std::string::npos ||
        path.find_first_of(":\\%") != std::string::npos)
        return missing;
    std::wstring file = FFolder;
    for (char c : path)
        file += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
    THttpPage page;
    const auto lastSlash = path.rfind('/');
    // A dot after the last slash counts as a file name. Any other path, such as "/settings", gets
    // the folder's index.html.
    const bool looksLikeFile = path.find('.', lastSlash) != std::string::npos;
    if (looksLikeFile && ReadWhole(file, page.Body)) {
        page.ContentType = ContentTypeFor(file);
        return page;
    }
    if (!looksLikeFile && ReadWhole(FFolder + L"\\index.html", page.Body))
        return page;
    return missing;
}

void TLocalHttpServer::Serve() {
    // A browser opens spare connections before it asks anything: each gets its own thread,
    // and a silent one is given up on after a while.
    while (!FStopping) {
        // The wake-up connection from the destructor also arrives here; it is closed when client
        // goes out of scope.
        vex::UniqueSocket client(::accept(FListener.get(), nullptr, nullptr));
        if (!client || FStopping)
            return;
        // After 5 seconds without data recv fails, so Answer returns and a silent spare connection
        // ends.
        const DWORD timeout = 5000;
        ::setsockopt(client.get(), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout),
                     sizeof timeout);
        {
            std::lock_guard lock(FLock);
            // The socket is listed before its thread starts, so the destructor can always shut it
            // down.
            FOpen.push_back(client.get());
        }
        FClients.emplace_back([this, s = client.release()] { Answer(vex::UniqueSocket(s)); });
    }
}

void TLocalHttpServer::Answer(vex::UniqueSocket owned) {
    const SOCKET client = owned.get();
    // Off the list before the socket closes, so the destructor never shuts down a reused one.
    const auto done = vex::ScopeExit([this, client] {
        std::lock_guard lock(FLock);
        std::erase(FOpen, client);
    });
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
        const int got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0)
            return;
        request.append(buffer, static_cast<std::size_t>(got));
    }
    const auto first = request.find(' ');
    const auto second = request.find(' ', first + 1);
    // The path lies between the first two spaces, so "GET /a?b HTTP/1.1" gives "/a" once the query
    // is cut off. If there is no second space, the path runs to the end of the request.
    std::string path = first == std::string::npos ? "/" : request.substr(first + 1, second - first - 1);
    if (const auto query = path.find('?'); query != std::string::npos)
        path.resize(query);
    const THttpPage page = PageFor(path);
    const std::string response =
        "HTTP/1.1 " + std::to_string(page.Status) + (page.Status == 200 ? " OK" : " Not Found") +
        "\r\nContent-Type: " + page.ContentType + "\r\nContent-Length: " + std::to_string(page.Body.size()) +
        "\r\nConnection: close\r\nCache-Control: no-store\r\n\r\n" + page.Body;
    ::send(client, response.data(), static_cast<int>(response.size()), 0);
    ::shutdown(client, SD_SEND);
}

unsigned short ClosedPort() {
    unsigned short port = 0;
    // The socket is closed when the function returns, so the port it reports has no listener.
    BindLoopback(port); // closed again at once
    return port;
}

TSilentPort::TSilentPort() {
    // The listener never accepts, so connections complete in the backlog but never get an answer.
    FListener = ListenLoopback(FPort);
}

std::wstring DemoAppFolder() {
    std::wstring path = vex::RunningExecutablePath();
    // The result is the "demo" folder beside the running executable.
    path.resize(path.rfind(L'\\') + 1);
    return path + L"demo";
}

} // namespace demo
