// Leaving the program: the program itself (korvant-exit-driver, built from
// app/main.cpp) is started offscreen on a fresh database, logs on, and is
// closed through the main window's closing question. It must end with exit
// status 0, also after a report was shown: the shared connection is closed
// while the application object still lives.

#include "support/TestSupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TstExit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }
    void leavingAfterLogOnEndsCleanly_data();
    void leavingAfterLogOnEndsCleanly();
};

void TstExit::leavingAfterLogOnEndsCleanly_data()
{
    QTest::addColumn<bool>("showReport");
    QTest::newRow("log on, close") << false;
    QTest::newRow("log on, show a report, close") << true;
}

void TstExit::leavingAfterLogOnEndsCleanly()
{
    QFETCH(bool, showReport);
    const Engine engine = TestSupport::currentEngine();
    TestSupport::TempDatabase tmp(engine);
    QVERIFY2(tmp.ok(), qPrintable(tmp.error()));

    QString profile;
    QString server;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (engine == Engine::SQLite) {
        profile = QStringLiteral("LOCAL");
        server = tmp.folder();
    } else {
        // The OFFLINE profile logs on with the system's own login; libpq
        // takes the test server's role from the environment.
        const PgTarget pg = TestSupport::postgresServer();
        profile = QStringLiteral("OFFLINE");
        server = pg.port > 0 ? pg.host + u':' + QString::number(pg.port) : pg.host;
        if (!pg.user.isEmpty())
            env.insert(QStringLiteral("PGUSER"), pg.user);
    }
    QTemporaryDir home;
    QVERIFY(home.isValid());
    env.insert(QStringLiteral("KORVANT_CONFIG"), home.filePath(QStringLiteral("korvant.ini")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess program;
    program.setProcessEnvironment(env);
    QStringList args{QStringLiteral("--script"), profile, server, tmp.name(), TestSupport::AdminName,
                     TestSupport::AdminPassword};
    if (showReport)
        args << QStringLiteral("report");
    program.start(QStringLiteral(KORVANT_EXIT_DRIVER), args);
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    QVERIFY2(program.waitForFinished(60000), "the program did not end");
    const QString output = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(program.exitStatus() == QProcess::NormalExit,
             qPrintable(QStringLiteral("the program crashed:\n") + output));
    QVERIFY2(program.exitCode() == 0,
             qPrintable(QStringLiteral("exit status %1:\n%2").arg(program.exitCode()).arg(output)));
}

QTEST_GUILESS_MAIN(TstExit)
#include "tst_exit.moc"
