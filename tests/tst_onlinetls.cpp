// The online profile's TLS against a server that answers PostgreSQL's TLS
// request with a certificate of the test's making: a self-signed impostor
// is refused, so is a trusted certificate for another host name, and a
// server whose root certificate is named in Online/SslRootCert gets past
// the handshake. The server is a thread of the test that stops after the
// handshake; it speaks no more of the protocol.

#include "app/StartUp.h"
#include "core/data/DbConnection.h"

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <atomic>
#include <future>
#include <thread>

namespace {

constexpr quint32 SslRequestCode = 80877103;
constexpr quint32 GssEncRequestCode = 80877104;

// A listener that keeps the accepted socket for a QSslSocket.
class Listener : public QTcpServer {
public:
    qintptr accepted = -1;
protected:
    void incomingConnection(qintptr descriptor) override { accepted = descriptor; }
};

// One connection on 127.0.0.1: answers the TLS request with "S" (a GSSAPI
// request with "N") and offers TLS with the certificate and key given.
class TlsServer {
public:
    TlsServer(const QSslCertificate& cert, const QSslKey& key)
    {
        std::promise<quint16> listening;
        std::future<quint16> port = listening.get_future();
        thread_ = std::thread([this, cert, key, &listening] {
            Listener l;
            if (!l.listen(QHostAddress::LocalHost, 0)) {
                listening.set_value(0);
                return;
            }
            listening.set_value(l.serverPort());
            if (!l.waitForNewConnection(20000) || l.accepted < 0)
                return;
            QSslSocket s;
            if (!s.setSocketDescriptor(l.accepted))
                return;
            for (;;) {
                while (s.bytesAvailable() < 8)
                    if (!s.waitForReadyRead(10000))
                        return;
                const QByteArray request = s.read(8);
                const quint32 code = qFromBigEndian<quint32>(request.constData() + 4);
                if (code == GssEncRequestCode) {
                    s.write("N");
                    continue;
                }
                if (code != SslRequestCode)
                    return;
                s.write("S");
                s.waitForBytesWritten(5000);
                break;
            }
            s.setLocalCertificate(cert);
            s.setPrivateKey(key);
            s.setPeerVerifyMode(QSslSocket::VerifyNone);
            s.startServerEncryption();
            handshook_ = s.waitForEncrypted(10000);
            s.disconnectFromHost();
            if (s.state() != QAbstractSocket::UnconnectedState)
                s.waitForDisconnected(2000);
        });
        port_ = port.get();
    }
    ~TlsServer()
    {
        if (thread_.joinable())
            thread_.join();
    }
    quint16 port() const { return port_; }
    // True once the client finished the TLS handshake (after the thread ended).
    bool handshook()
    {
        if (thread_.joinable())
            thread_.join();
        return handshook_;
    }

private:
    std::thread thread_;
    quint16 port_ = 0;
    std::atomic<bool> handshook_{false};
};

} // namespace

class TstOnlineTls : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void handshake_data();
    void handshake();

private:
    bool makeCertificate(const QString& name, const QString& hostName);
    void writeConfig(quint16 port, const QString& rootCert);

    QTemporaryDir tmp_;
};

bool TstOnlineTls::makeCertificate(const QString& name, const QString& hostName)
{
    QProcess p;
    p.start(QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
             QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
             QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=") + hostName,
             QStringLiteral("-addext"), QStringLiteral("subjectAltName=DNS:") + hostName, QStringLiteral("-keyout"),
             tmp_.filePath(name + QStringLiteral(".key")), QStringLiteral("-out"),
             tmp_.filePath(name + QStringLiteral(".crt"))});
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void TstOnlineTls::initTestCase()
{
    if (!QSslSocket::supportsSsl())
        QSKIP("Qt has no TLS here");
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        QSKIP("no openssl to make the test certificates");
    QVERIFY(tmp_.isValid());
    QVERIFY(makeCertificate(QStringLiteral("localhost"), QStringLiteral("localhost")));
    QVERIFY(makeCertificate(QStringLiteral("other"), QStringLiteral("other.example")));
    qputenv("KORVANT_CONFIG", tmp_.filePath(QStringLiteral("korvant.ini")).toLocal8Bit());
}

void TstOnlineTls::writeConfig(quint16 port, const QString& rootCert)
{
    QFile f(tmp_.filePath(QStringLiteral("korvant.ini")));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QStringLiteral("[Servers]\nName1=PC\nName3=KORVANT-ONLINE\n"
                           "[Online]\nHost=localhost\nPort=%1\nUser=qvonline\nPassword=a,b;c\n"
                           "SslMode=verify-full\nSslRootCert=%2\n")
                .arg(port)
                .arg(rootCert)
                .toUtf8());
}

void TstOnlineTls::handshake_data()
{
    QTest::addColumn<QString>("served");     // the certificate the server shows
    QTest::addColumn<QString>("trusted");    // Online/SslRootCert: "system" or a certificate of the test
    QTest::addColumn<bool>("handshake");     // the TLS handshake completes
    QTest::addColumn<QString>("refusal");    // libpq's words; empty: not refused for TLS
    // libpq checks the host name once the handshake is done.
    QTest::newRow("self-signed impostor") << "localhost" << "system" << false << "certificate verify failed";
    QTest::newRow("trusted root, other host name") << "other" << "other" << true << "does not match host name";
    QTest::newRow("trusted root, right host name") << "localhost" << "localhost" << true << "";
}

void TstOnlineTls::handshake()
{
    QFETCH(QString, served);
    QFETCH(QString, trusted);
    QFETCH(bool, handshake);
    QFETCH(QString, refusal);
    const QString crt = tmp_.filePath(served + QStringLiteral(".crt"));
    const QString key = tmp_.filePath(served + QStringLiteral(".key"));
    QFile c(crt), k(key);
    QVERIFY(c.open(QIODevice::ReadOnly) && k.open(QIODevice::ReadOnly));
    const QSslCertificate cert(c.readAll(), QSsl::Pem);
    const QSslKey privateKey(k.readAll(), QSsl::Ec, QSsl::Pem);
    QVERIFY(!cert.isNull() && !privateKey.isNull());

    TlsServer server(cert, privateKey);
    QVERIFY(server.port() > 0);
    writeConfig(server.port(),
                trusted == QLatin1String("system") ? trusted : tmp_.filePath(trusted + QStringLiteral(".crt")));

    DbConnection conn;
    QString error;
    QVERIFY(!StartUp::openDatabase(conn, QStringLiteral("ONLINE"), QStringLiteral("KORVANT-ONLINE"),
                                   QStringLiteral("localhost"), QStringLiteral("Korvant2026"), &error));
    QCOMPARE(server.handshook(), handshake);
    if (refusal.isEmpty())   // past TLS the test server has nothing more to say
        QVERIFY2(!error.contains(QStringLiteral("certificate")), qPrintable(error));
    else
        QVERIFY2(error.contains(refusal), qPrintable(error));
}

QTEST_GUILESS_MAIN(TstOnlineTls)
#include "tst_onlinetls.moc"
