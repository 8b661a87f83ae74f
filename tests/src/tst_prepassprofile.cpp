// SPDX-FileCopyrightText: 2026 The ZepGUI developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <sys/resource.h>

#include <QDir>
#include <QElapsedTimer>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "HttpServer.h"
#include "PrepassModel.h"
#include "PrepassProfile.h"
#include "SatelliteAopModel.h"

namespace {
const QByteArray c_body =
    R"({"satellitesInformation": [{"satellite": "S", "broadcastedStatus": {"fleetfeedIdent": "A"}}]})";
const QString c_fetchError = "Unable to fetch last AOP data from server. Check your internet access.";
const QString c_parseError = "Unable to parse AOP data from server.";

// Signed by nobody that a certificate store knows.
constexpr auto c_certificate =
    "MIIBJDCBywIUPhNVMMK8kTuHmjzYL3DZa5Lzvp4wCgYIKoZIzj0EAwIwFDESMBAGA1UEAwwJbG9jYWxob3N0MCAXDTI2MTEyNTA0MjAzOFoYDzIxMj"
    "YxMTAxMDQyMDM4WjAUMRIwEAYDVQQDDAlsb2NhbGhvc3QwWTATBgcqhkjOPQIBBggqhkjOPQMBBwNCAASp0M1F8mC7JBW9W1SL3Mj+NiIS1SsTk6N+"
    "JXdBqcbWgWVrdY6jXEpOnWjUc4vHN9Grztae5Uu1X+BGjnZVI4qUMAoGCCqGSM49BAMCA0gAMEUCIGDLbo4jDmn2EZNUdPnU/"
    "pudVxYMQnVCPzTKPudLftMHAiEAx2vDQqwFLno+kJwkZ62MnIZnfevDzMk4EXq2Ebt3Hsg=";
constexpr auto c_key = "MHcCAQEEIJanH33wNp6briMqAH9agC5bruhqO5fwQhf4xLq84WKsoAoGCCqGSM49AwEHoUQDQgAEqdDNRfJguyQVvVtUi9z"
                       "I/jYiEtUrE5OjfiV3QanG1oFla3WOo1xKTp1o1HOLxzfRq87WnuVLtV/gRo52VSOKlA==";

QStringList printed; // everything that would reach a process log
} // namespace

class PrepassProfileTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    HttpServer m_server;
    std::unique_ptr<PrepassProfile> m_profile;
    QtMessageHandler m_handler = nullptr;

    void configure(const QString &url)
    {
        QFile file("config.ini");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Prepass]\naopWebRequestUrl=" + url.toUtf8() + '\n');
        file.close();
        m_profile = std::make_unique<PrepassProfile>();
    }

    /// What the download says, empty for a success.
    QString download()
    {
        QSignalSpy finished(m_profile.get(), &PrepassProfile::aopDataDownloadFinished);
        const bool succeeded = m_profile->downloadAopData();
        const QString error = finished.value(0).value(0).toString();
        const bool filled = m_profile->satelliteAopModel()->rowCount() == 1;
        const bool agree = finished.count() == 1 && succeeded == error.isEmpty() && succeeded == filled;
        return agree ? error : "result, signals and list disagree";
    }

private Q_SLOTS:
    void init()
    {
        QDir::setCurrent(m_folder.path());
        m_server.requests.clear();
        printed.clear();
        m_handler =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) { printed << text; });
    }

    void cleanup() { qInstallMessageHandler(m_handler); }

    void badAnswerIsToldWithoutThePassword()
    {
        const QString fault = "Error: QNetworkReply::";
        for (const auto &[status, body, error, message] :
             {std::tuple("500 Error", c_body, c_fetchError, fault + "InternalServerError"),
              {"200 OK", QByteArray(""), c_fetchError, fault + "NoError"},
              {"200 OK", c_body.chopped(2), c_parseError, QString("Error: unterminated array")},
              {"200 OK", QByteArray(), c_fetchError, fault + "OperationCanceledError"}}) { // silence
            m_server.serve(status, body);
            configure(m_server.url("http", "/path?login=LLL&password=PPP&application=a"));
            QElapsedTimer time;
            time.start();
            QCOMPARE(download(), error);
            // A timer may be five percent off.
            QVERIFY(!body.isNull() || (time.elapsed() >= 4700 && time.elapsed() < 10000));
            QCOMPARE(m_server.requests.takeLast(), "GET /path?login=LLL&password=PPP&application=a HTTP/1.1");
            QCOMPARE(printed.join(' '), message);
            printed.clear();
        }
    }

    void answerWithoutAnEndIsRefusedBeforeItFillsTheMemory()
    {
        constexpr qsizetype limit = 16 << 20;
        constexpr qint64 much = 300 << 20;
        rusage usage{};
        const auto memory = [&usage] { return getrusage(RUSAGE_SELF, &usage), usage.ru_maxrss; };
        const auto used = memory(); // KiB
        m_server.answer = "HTTP/1.1 200 OK\r\n\r\n" + c_body;
        m_server.filler = much;
        configure(m_server.url());
        QCOMPARE(download(), c_fetchError);
        QVERIFY2(m_server.filler > much / 2, "it was read on");
        m_server.filler = 0;
        QVERIFY2(memory() - used < much / 2 / 1024, qPrintable(QString::number(memory() - used)));
        QCOMPARE(printed.join(' '), "Error: AOP data of more than 16777216 bytes");
        for (const qsizetype size : {limit, limit + 1}) {
            m_server.serve("200 OK", c_body.leftJustified(size));
            configure(m_server.url());
            QCOMPARE(download(), size == limit ? QString() : c_fetchError);
        }
    }

    void addressThatLeadsNowhereIsAFetchError()
    {
        for (const char *url : {"", "not an address", "http://login:password@127.0.0.1:1/"}) {
            configure(url);
            QCOMPARE(download(), c_fetchError);
        }
        QCOMPARE(printed.filter("Error: QNetworkReply::").count(), 3);
        QVERIFY2(!printed.join(' ').contains("password"), qPrintable(printed.join(' ')));
    }

    void serverThatNobodyVouchesForIsNotBelieved()
    {
        auto listener = std::make_unique<QSslServer>();
        QSslConfiguration configuration;
        configuration.setLocalCertificate(QSslCertificate(QByteArray::fromBase64(c_certificate), QSsl::Der));
        configuration.setPrivateKey(QSslKey(QByteArray::fromBase64(c_key), QSsl::Ec, QSsl::Der));
        listener->setSslConfiguration(configuration);
        HttpServer server(std::move(listener));
        server.serve("200 OK", c_body);
        configure(server.url("https"));
        QCOMPARE(download(), c_fetchError);
        QVERIFY2(printed.contains("Error: QNetworkReply::SslHandshakeFailedError"), qPrintable(printed.join(' ')));
        QCOMPARE(server.requests, QStringList());
    }

    void freshProgramCallsNobodyOutsideTheReservedDomain()
    {
        QFile::remove("config.ini");
        m_profile = std::make_unique<PrepassProfile>();
        QCOMPARE(m_profile->nextPassModel()->rowCount(), 1); // never empty
        m_server.serve("403 Forbidden", "");
        QNetworkProxy::setApplicationProxy({QNetworkProxy::HttpProxy, "127.0.0.1", m_server.port()});
        const QString error = download();
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        QCOMPARE(error, c_fetchError);
        QCOMPARE(m_server.requests, QStringList("CONNECT mdr.sarvane.example:443 HTTP/1.1"));
    }

    void downloadsAndTheModuleMayOverlap()
    {
        m_server.serve("200 OK", c_body);
        configure(m_server.url("http", "/a,b")); // a comma that nobody quoted
        SatelliteAopModel *model = m_profile->satelliteAopModel();
        QSignalSpy finished(m_profile.get(), &PrepassProfile::aopDataDownloadFinished);
        bool second = false;
        QTimer::singleShot(0, model, [&] {
            model->updateOrAddSatellite('A', {}, 1, 2, 3, 4, 5, 6, "NA", SatelliteAop::DNLK_NA, SatelliteAop::UPLK_NA);
            second = m_profile->downloadAopData();
        });
        QVERIFY(m_profile->downloadAopData());
        QVERIFY(second && finished.count() == 2);
        QCOMPARE(m_server.requests, QStringList(2, "GET /a,b HTTP/1.1"));
        QCOMPARE(model->rowCount(), 1);
        QVERIFY(model->satelliteAt(0)->satelliteName == "S" && model->isModuleSatellite('A'));
    }

    void quittingEndsTheWait()
    {
        const QByteArray part = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + c_body;
        for (const QByteArray &answer : {QByteArray(), part}) {
            m_server.answer = answer;
            configure(m_server.url());
            QString error;
            QElapsedTimer time;
            time.start();
            QTimer::singleShot(0, this, [&] { error = download(); });
            QTimer::singleShot(300, this, &QCoreApplication::quit);
            QCoreApplication::exec();
            QCOMPARE(error, c_fetchError);
            QVERIFY(time.elapsed() < 4500); // sooner than without
        }
        QCOMPARE(m_server.requests.count(), 2);
    }
};

QTEST_GUILESS_MAIN(PrepassProfileTest)
#include "tst_prepassprofile.moc"
