// unit-sim: the IO boards of the unit on two pseudo-terminals.
//
//   unit-sim --root DIR [--config FILE] [--status SECONDS] [--profibus] [--netx51 FIRMWARE]
//
// Creates one pseudo-terminal per bus port and links DIR/dev/ttymxc1 and
// DIR/dev/ttymxc5 to their slave sides, answers the unit's requests as the
// boards do, runs the plant in real time and takes line commands on the
// Unix socket DIR/run/unit-sim.sock (see SimConsole.h; e.g.
// `socat - UNIX-CONNECT:DIR/run/unit-sim.sock`, whose "status" gives the
// status line at any time). With --status it also prints the status line
// every SECONDS (whole seconds, 1 or more); by default it prints only its
// start line (and, with --config, the settings it read from FILE) and its
// errors, so that it does not bury the unit's log in a shared terminal.
// Distributor EEPROMs live in DIR/var/lib/unit-sim, traces are written to
// DIR/var/log/unit-sim. SIGINT or SIGTERM end it; it removes its links and
// its socket.
//
// --profibus serves the Profibus controller at DIR/dev/spidev1.0 (with its
// interrupt and reset lines), --netx51 profinet|ethernetip the netX51 communication
// chip with that firmware at DIR/dev/spidev0.0; each SPI device is a
// SOCK_SEQPACKET socket, one message per transfer.
//
// Single thread: one poll() loop; only the signal flag is shared.

#include "BusFrame.h"
#include "Netx51Model.h"
#include "SimConsole.h"
#include "Simulator.h"
#include "Vpc3Model.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <memory>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

std::atomic<bool> g_stop{false};

void onSignal(int) { g_stop.store(true, std::memory_order_relaxed); }

struct Port {
    const char *name; // "ttymxc1", "ttymxc5"
    int master = -1;
    int slave = -1;   // held open so that the master never reads EIO
    std::string slavePath;
    std::string link;
    sim::RequestFramer framer;
};

struct Client {
    int fd;
    std::string buffer;
    bool waiting = false; // a command waits for the unit's answer
};

// A chip model behind an SPI device path: the listening socket and the
// unit's connection; a new connection (the unit started again) replaces
// the old one.
struct SpiEndpoint {
    std::string path;
    int listenFd = -1;
    int fd = -1;
    std::function<void(const uint8_t *tx, uint8_t *rx, size_t n)> chip;
};

bool makeDirs(const std::string &path)
{
    std::string partial;
    std::stringstream in(path);
    std::string part;
    if (!path.empty() && path[0] == '/')
        partial = "/";
    while (std::getline(in, part, '/')) {
        if (part.empty())
            continue;
        partial += part + "/";
        if (mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

bool openPort(Port &p, const std::string &devDir)
{
    p.master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (p.master < 0 || grantpt(p.master) != 0 || unlockpt(p.master) != 0)
        return false;
    const char *name = ptsname(p.master);
    if (name == nullptr)
        return false;
    p.slavePath = name;
    p.slave = open(name, O_RDWR | O_NOCTTY);
    if (p.slave < 0)
        return false;
    // Raw 115200 8N1, so that no byte of a binary frame is interpreted.
    termios t{};
    if (tcgetattr(p.slave, &t) != 0)
        return false;
    cfmakeraw(&t);
    cfsetispeed(&t, B115200);
    cfsetospeed(&t, B115200);
    t.c_cflag |= CLOCAL | CREAD;
    if (tcsetattr(p.slave, TCSANOW, &t) != 0)
        return false;
    p.link = devDir + "/" + p.name;
    struct stat st{};
    if (lstat(p.link.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            std::fprintf(stderr, "unit-sim: %s exists and is not a link; not replaced\n", p.link.c_str());
            return false;
        }
        unlink(p.link.c_str()); // stale link of an earlier run
    }
    if (symlink(p.slavePath.c_str(), p.link.c_str()) != 0) {
        std::fprintf(stderr, "unit-sim: cannot link %s: %s\n", p.link.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

void closePort(Port &p)
{
    if (!p.link.empty()) {
        char target[256] = {};
        const ssize_t n = readlink(p.link.c_str(), target, sizeof target - 1);
        if (n > 0 && p.slavePath == std::string(target, static_cast<size_t>(n)))
            unlink(p.link.c_str());
    }
    if (p.slave >= 0)
        close(p.slave);
    if (p.master >= 0)
        close(p.master);
}

// Writes N bytes; a peer that does not read (a full pseudo-terminal with
// no unit behind it) costs at most about 100 ms, then the rest is dropped,
// so that the loop keeps serving the socket and the signals.
void writeAll(int fd, const void *data, size_t n)
{
    const auto *p = static_cast<const uint8_t *>(data);
    int waits = 0;
    while (n > 0) {
        const ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0 && errno == EAGAIN) {
            if (++waits > 5)
                return;
            pollfd pfd{fd, POLLOUT, 0};
            poll(&pfd, 1, 20);
            continue;
        }
        if (w <= 0)
            return;
        p += w;
        n -= static_cast<size_t>(w);
    }
}

int usage()
{
    std::fprintf(stderr,
        "usage: unit-sim --root DIR [--config FILE] [--status SECONDS] [--profibus] [--netx51 profinet|ethernetip]\n");
    return 2;
}

// Listening Unix socket of TYPE at PATH (an old socket there is replaced,
// anything else is left alone).
int listenAt(const std::string &path, int type)
{
    sockaddr_un addr{};
    if (path.size() >= sizeof addr.sun_path) {
        std::fprintf(stderr, "unit-sim: socket path too long: %s\n", path.c_str());
        return -1;
    }
    struct stat st{};
    if (lstat(path.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) {
            std::fprintf(stderr, "unit-sim: %s exists and is not a socket\n", path.c_str());
            return -1;
        }
        unlink(path.c_str());
    }
    const int fd = socket(AF_UNIX, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size());
    const mode_t old = umask(0077); // the socket is for this user only
    const int rc = bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    umask(old);
    if (rc != 0 || listen(fd, 4) != 0) {
        std::fprintf(stderr, "unit-sim: cannot listen on %s: %s\n", path.c_str(), std::strerror(errno));
        close(fd);
        return -1;
    }
    return fd;
}

// Rewrites a GPIO value file in place (a watcher on it keeps watching).
void writeLine(const std::string &path, int level)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    if (ftruncate(fd, 0) == 0) {
        const char text[2] = {level ? '1' : '0', '\n'};
        (void)!write(fd, text, sizeof text);
    }
    close(fd);
}

// Serves one ready endpoint: accepts a new connection or answers every
// transfer waiting on the current one.
void serveSpi(SpiEndpoint &e, short listenEvents, short connEvents)
{
    if (listenEvents & POLLIN) {
        const int fd = accept4(e.listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            if (e.fd >= 0)
                close(e.fd);
            e.fd = fd;
        }
        return;
    }
    if (e.fd < 0 || !(connEvents & (POLLIN | POLLHUP | POLLERR)))
        return;
    // A DPM access of any length is one message: room for the whole DPM.
    static std::vector<uint8_t> tx(0x10010), rx(0x10010);
    for (;;) {
        const ssize_t got = recv(e.fd, tx.data(), tx.size(), 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno == EAGAIN)
            break;
        if (got <= 0) {
            close(e.fd);
            e.fd = -1;
            break;
        }
        e.chip(tx.data(), rx.data(), static_cast<size_t>(got));
        send(e.fd, rx.data(), static_cast<size_t>(got), MSG_NOSIGNAL);
    }
}

bool lineHigh(const std::string &path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char c = '0';
    const bool high = read(fd, &c, 1) == 1 && c == '1';
    close(fd);
    return high;
}

// The settings a --config file names, "key = value" each, in its order
// (the parser has taken them already, so each line is one setting).
std::string namedSettings(const std::string &text)
{
    std::istringstream in(text);
    std::string line, named;
    int count = 0;
    while (std::getline(in, line)) {
        std::string body = line.substr(0, line.find('#'));
        const auto eq = body.find('=');
        if (eq == std::string::npos)
            continue;
        auto trim = [](std::string t) {
            t.erase(0, t.find_first_not_of(" \t"));
            t.erase(t.find_last_not_of(" \t\r") + 1);
            return t;
        };
        named += (count++ ? ", " : "") + trim(body.substr(0, eq)) + " = " + trim(body.substr(eq + 1));
    }
    return std::to_string(count) + (count == 1 ? " setting" : " settings") + (count ? " (" + named + ")" : "");
}

} // namespace

int main(int argc, char **argv)
{
    std::string root;
    std::string configPath;
    bool profibus = false;
    std::string netxFirmware;
    long statusEvery = 0; // seconds between printed status lines, 0: none
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--profibus")
            profibus = true;
        else if (a == "--status" && i + 1 < argc) {
            char *end = nullptr;
            statusEvery = std::strtol(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || statusEvery < 1 || statusEvery > 86400)
                return usage();
        }
        else if (a == "--netx51" && i + 1 < argc)
            netxFirmware = argv[++i];
        else if ((a == "--root" || a == "--config") && i + 1 < argc)
            (a == "--root" ? root : configPath) = argv[++i];
        else
            return usage();
    }
    if (root.empty())
        return usage();
    std::unique_ptr<sim::Netx51Model> netx;
    if (!netxFirmware.empty()) {
        std::unique_ptr<sim::NetxFirmware> fw = sim::makeNetxFirmware(netxFirmware);
        if (!fw) {
            std::fprintf(stderr, "unit-sim: unknown netX51 firmware %s\n", netxFirmware.c_str());
            return usage();
        }
        netx = std::make_unique<sim::Netx51Model>(std::move(fw));
    }

    sim::PlantParameters plant;
    sim::BoardSettings boards;
    if (!configPath.empty()) {
        std::ifstream in(configPath);
        if (!in) {
            std::fprintf(stderr, "unit-sim: cannot read %s\n", configPath.c_str());
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::vector<std::string> errors;
        if (!sim::parseSimConfig(text.str(), plant, boards, &errors)) {
            for (const auto &e : errors)
                std::fprintf(stderr, "unit-sim: %s: %s\n", configPath.c_str(), e.c_str());
            return 2;
        }
        std::printf("unit-sim: read %s: %s; every other setting at its default\n", configPath.c_str(),
            namedSettings(text.str()).c_str());
        std::fflush(stdout);
    }

    const std::string devDir = root + "/dev";
    const std::string runDir = root + "/run";
    const std::string eepromDir = root + "/var/lib/unit-sim";
    const std::string traceDir = root + "/var/log/unit-sim";
    for (const auto &d : {devDir, runDir, eepromDir, traceDir}) {
        if (!makeDirs(d)) {
            std::fprintf(stderr, "unit-sim: cannot create %s: %s\n", d.c_str(), std::strerror(errno));
            return 1;
        }
    }

    sim::Simulator simulator(boards, plant, eepromDir);
    if (!simulator.eepromError().empty())
        std::fprintf(stderr, "unit-sim: %s\n", simulator.eepromError().c_str());
    sim::SimConsole console(simulator, traceDir);
    sim::Vpc3Model chip;
    sim::DpMaster master(chip);
    const std::string irqLine = root + "/sys/class/gpio/gpio1";
    const std::string resetLine = root + "/sys/class/gpio/gpio128/value";
    if (profibus) {
        makeDirs(irqLine);
        chip.onInterruptLine = [&irqLine](int level) { writeLine(irqLine + "/value", level); };
        chip.resetLine = [&resetLine] { return lineHigh(resetLine); };
        console.setProfibus(&master);
    }
    if (netx)
        console.setNetx(netx.get());

    struct sigaction sa{};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    signal(SIGPIPE, SIG_IGN);

    Port ports[2];
    ports[0].name = "ttymxc1";
    ports[1].name = "ttymxc5";
    int rc = 0;
    const std::string socketPath = runDir + "/unit-sim.sock";
    int listenFd = -1;
    for (auto &p : ports) {
        if (!openPort(p, devDir)) {
            std::fprintf(stderr, "unit-sim: cannot set up %s: %s\n", p.name, std::strerror(errno));
            rc = 1;
        }
    }
    if (rc == 0) {
        listenFd = listenAt(socketPath, SOCK_STREAM);
        if (listenFd < 0)
            rc = 1;
    }
    std::vector<SpiEndpoint> spi;
    if (profibus)
        spi.push_back({devDir + "/spidev1.0", -1, -1,
                       [&chip](const uint8_t *tx, uint8_t *rx, size_t n) { chip.transfer(tx, rx, n); }});
    if (netx)
        spi.push_back({devDir + "/spidev0.0", -1, -1,
                       [&netx](const uint8_t *tx, uint8_t *rx, size_t n) { netx->transfer(tx, rx, n); }});
    for (auto &e : spi) {
        if (rc == 0) {
            e.listenFd = listenAt(e.path, SOCK_SEQPACKET);
            if (e.listenFd < 0)
                rc = 1;
        }
    }
    if (rc == 0) {
        std::printf("unit-sim: %s -> %s, %s -> %s, commands on %s\n", ports[0].link.c_str(),
            ports[0].slavePath.c_str(), ports[1].link.c_str(), ports[1].slavePath.c_str(), socketPath.c_str());
        std::fflush(stdout);
    }

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    double stepped = 0.0;
    double nextSecond = 1.0;
    long sinceStatus = 0;
    double nextBusCycle = 0.01;
    std::vector<Client> clients;

    while (rc == 0 && !g_stop.load(std::memory_order_relaxed)) {
        std::vector<pollfd> fds;
        fds.push_back({ports[0].master, POLLIN, 0});
        fds.push_back({ports[1].master, POLLIN, 0});
        fds.push_back({listenFd, POLLIN, 0});
        for (const auto &c : clients)
            fds.push_back({c.fd, POLLIN, 0});
        const size_t spiIndex = fds.size();
        for (const auto &e : spi) {
            fds.push_back({e.listenFd, POLLIN, 0});
            fds.push_back({e.fd, POLLIN, 0}); // ignored by poll while -1
        }
        const int n = poll(fds.data(), fds.size(), 5);
        if (n < 0 && errno != EINTR) {
            std::perror("unit-sim: poll");
            rc = 1;
            break;
        }
        const double now = seconds();
        for (int i = 0; i < 2 && n > 0; ++i) {
            if (!(fds[i].revents & POLLIN))
                continue;
            uint8_t buf[512];
            const ssize_t got = read(ports[i].master, buf, sizeof buf);
            if (got <= 0)
                continue;
            for (const auto &frame : ports[i].framer.feed(buf, static_cast<size_t>(got), now)) {
                const auto reply = simulator.handleRequest(i, frame.data(), frame.size());
                if (!reply.empty())
                    writeAll(ports[i].master, reply.data(), reply.size());
            }
        }
        if (n > 0 && (fds[2].revents & POLLIN)) {
            const int fd = accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd >= 0) {
                if (clients.size() < 8)
                    clients.push_back({fd, std::string()});
                else
                    close(fd);
            }
        }
        // Only the clients that were polled: one accepted just now has no
        // entry in FDS yet and is served on the next pass.
        const size_t polled = spiIndex - 3;
        for (size_t i = 0; n > 0 && i < polled && i < clients.size(); ++i) {
            Client &c = clients[i];
            if (!(fds[3 + i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buf[512];
            const ssize_t got = read(c.fd, buf, sizeof buf);
            if (got < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            if (got <= 0) {
                close(c.fd);
                c.fd = -1;
                continue;
            }
            c.buffer.append(buf, static_cast<size_t>(got));
            size_t eol;
            while (c.fd >= 0 && !c.waiting && (eol = c.buffer.find('\n')) != std::string::npos) {
                const std::string answer = console.execute(c.buffer.substr(0, eol));
                c.buffer.erase(0, eol + 1);
                c.waiting = answer.empty();
                writeAll(c.fd, answer.data(), answer.size());
            }
            if (c.buffer.size() > 1024) {
                const std::string answer = "error: line too long\n";
                writeAll(c.fd, answer.data(), answer.size());
                close(c.fd);
                c.fd = -1;
            }
        }
        // The unit's SPI links: one transfer per message.
        for (size_t i = 0; n > 0 && i < spi.size(); ++i)
            serveSpi(spi[i], fds[spiIndex + 2 * i].revents, fds[spiIndex + 2 * i + 1].revents);
        // Answers that waited for the unit (one command at a time waits).
        for (Client &c : clients) {
            if (c.fd < 0 || !c.waiting)
                continue;
            const std::string answer = console.pending();
            if (!answer.empty()) {
                c.waiting = false;
                writeAll(c.fd, answer.data(), answer.size());
            }
        }
        // Closed clients leave only after the loop over FDS, which indexes them.
        for (size_t i = 0; i < clients.size();) {
            if (clients[i].fd < 0)
                clients.erase(clients.begin() + static_cast<std::ptrdiff_t>(i));
            else
                ++i;
        }

        // The plant runs in real time, in steps of at least 10 ms.
        if (now - stepped >= 0.01) {
            simulator.step(now - stepped);
            stepped = now;
        }
        if (profibus && now >= nextBusCycle) {
            nextBusCycle = now + 0.01;
            master.cycle();
        }
        if (now >= nextSecond) {
            nextSecond += 1.0;
            console.record();
            if (statusEvery > 0 && ++sinceStatus >= statusEvery) {
                sinceStatus = 0;
                std::printf("%s\n", console.statusLine().c_str());
                std::fflush(stdout);
            }
        }
    }

    for (auto &c : clients)
        close(c.fd);
    if (listenFd >= 0) {
        close(listenFd);
        unlink(socketPath.c_str());
    }
    for (auto &e : spi) {
        if (e.fd >= 0)
            close(e.fd);
        if (e.listenFd >= 0) {
            close(e.listenFd);
            unlink(e.path.c_str());
        }
    }
    for (auto &p : ports)
        closePort(p);
    return rc;
}
