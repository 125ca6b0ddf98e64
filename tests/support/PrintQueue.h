#pragma once
// A print system of the test's own for raw print jobs: a private CUPS
// scheduler (configuration, spool and logs in a temporary folder, listening
// on a local socket only) with one raw queue "jxcdrawer" whose device is a
// socket:// listener of the test, which receives the bytes of the jobs.
#ifdef JXC_HAVE_CUPS
#include "tests/support/TempDir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <vector>
#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace jxc::test {


// A TCP listener on a free port of the loopback address.
class Listener {
public:
    Listener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd_, 1) == 0) {
            socklen_t len = sizeof a;
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
            port_ = ntohs(a.sin_port);
        }
    }
    ~Listener() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int port() const { return port_; }
    // The bytes of the first connection, up to its end; empty after the timeout.
    QByteArray receive(int timeoutMs) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            return {};
        const int c = ::accept(fd_, nullptr, nullptr);
        QByteArray data;
        char buf[256];
        for (;;) {
            pollfd q{c, POLLIN, 0};
            if (::poll(&q, 1, timeoutMs) <= 0)
                break;
            const ssize_t n = ::read(c, buf, sizeof buf);
            if (n <= 0)
                break;
            data.append(buf, int(n));
        }
        ::close(c);
        return data;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A scheduler of our own: its configuration, spool and logs in a temporary
// folder, one raw queue "jxcdrawer" on socket://127.0.0.1:port, listening on
// a local socket only.
class PrivateCups {
public:
    explicit PrivateCups(int port) {
        const QString root = dir_.path();
        for (const char* sub : {"conf", "spool", "tmp", "cache", "state", "log", "bin/backend", "bin/filter", "bin/daemon"})
            QDir(root).mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                        QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                        QFileDevice::ExeOther);
        socket_ = root + QStringLiteral("/cups.sock");
        write(QStringLiteral("cupsd.conf"),
              QStringLiteral("LogLevel info\nListen %1\nBrowsing Off\nDefaultAuthType None\nWebInterface No\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                  .arg(socket_));
        write(QStringLiteral("cups-files.conf"),
              QStringLiteral("ServerRoot %1/conf\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\n"
                             "StateDir %1/state\nServerBin %1/bin\nDataDir /usr/share/cups\nErrorLog %1/log/error_log\n"
                             "AccessLog %1/log/access_log\nPageLog %1/log/page_log\nPrintcap %1/printcap\n")
                  .arg(root));
        write(QStringLiteral("conf/printers.conf"),
              QStringLiteral("<Printer jxcdrawer>\nInfo cash drawer\nDeviceURI socket://127.0.0.1:%1\n"
                             "State Idle\nAccepting Yes\nShared No\n</Printer>\n")
                  .arg(port));
        QFile::link(QStringLiteral("/usr/lib/cups/daemon/cups-exec"), root + QStringLiteral("/bin/daemon/cups-exec"));
        // The print system's own socket backend where it is installed; else a
        // small one of ours that does the same (copy the job to host:port).
        const QString backend = root + QStringLiteral("/bin/backend/socket");
        if (!QFile::copy(QStringLiteral("/usr/lib/cups/backend/socket"), backend))
            write(QStringLiteral("bin/backend/socket"),
                  QStringLiteral("#!/bin/bash\n[ $# -eq 0 ] && { echo 'network socket \"Unknown\" \"socket\"'; exit 0; }\n"
                                 "hp=${DEVICE_URI#socket://}; host=${hp%%:*}; port=${hp##*:}; port=${port%%/*}\n"
                                 "exec 3<>/dev/tcp/$host/$port || exit 1\n"
                                 "if [ -n \"$6\" ]; then cat \"$6\" >&3; else cat >&3; fi\nexit 0\n"));
        QFile::setPermissions(backend, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        cupsd_.setProcessChannelMode(QProcess::MergedChannels);
        cupsd_.start(cupsdPath(), {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
                                   QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf")});
        cupsd_.waitForStarted(5000);
        QElapsedTimer t;
        t.start();
        while (!QFileInfo::exists(socket_) && t.elapsed() < 10000 && cupsd_.state() != QProcess::NotRunning)
            QThread::msleep(50);
        if (QFileInfo::exists(socket_))
            cupsSetServer(socket_.toUtf8().constData());
    }
    ~PrivateCups() {
        cupsSetServer(nullptr);
        cupsd_.terminate();
        if (!cupsd_.waitForFinished(5000))
            cupsd_.kill();
    }
    bool running() const { return QFileInfo::exists(socket_) && cupsd_.state() == QProcess::Running; }
    // The queue stops taking jobs (as cupsreject does) and takes them again
    // (cupsaccept), or goes (as lpadmin -x).
    bool reject(const char* queue) { return adminRequest(IPP_OP_CUPS_REJECT_JOBS, queue); }
    bool accept(const char* queue) { return adminRequest(IPP_OP_CUPS_ACCEPT_JOBS, queue); }
    bool remove(const char* queue) { return adminRequest(IPP_OP_CUPS_DELETE_PRINTER, queue); }
    // The titles of the queue's jobs, oldest first.
    static QStringList jobTitles(const char* queue) {
        cups_job_t* jobs = nullptr;
        const int n = cupsGetJobs(&jobs, queue, 0, CUPS_WHICHJOBS_ALL);
        std::vector<std::pair<int, QString>> byId;
        for (int i = 0; i < n; ++i) byId.emplace_back(jobs[i].id, QString::fromUtf8(jobs[i].title));
        cupsFreeJobs(n, jobs);
        std::sort(byId.begin(), byId.end());
        QStringList titles;
        for (const auto& job : byId) titles << job.second;
        return titles;
    }
    QString log() const {
        QFile f(dir_.path() + QStringLiteral("/log/error_log"));
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(cupsd_.state() == QProcess::NotRunning ? const_cast<QProcess&>(cupsd_).readAll() : QByteArray()) +
               QString::fromUtf8(f.readAll());
    }
    static QString cupsdPath() {
        QString p = QStandardPaths::findExecutable(QStringLiteral("cupsd"));
        if (p.isEmpty())
            p = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        return p;
    }

private:
    static bool adminRequest(ipp_op_t op, const char* queue) {
        ipp_t* request = ippNewRequest(op);
        char uri[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s", queue);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/admin/"));
        return cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
    }
    void write(const QString& name, const QString& text) {
        QFile f(dir_.path() + u'/' + name);
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8());
    }
    TempDir dir_;
    QString socket_;
    QProcess cupsd_;
};


}  // namespace jxc::test
#endif
