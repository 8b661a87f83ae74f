// SPDX-FileCopyrightText: 2026 The ZepGUI developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QDir>
#include <QElapsedTimer>
#include <QNetworkProxy>
#include <QSettings>
#include <QSignalSpy>
#include <QSslCertificate>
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

const QByteArray c_goodBody = R"({"creationDate": "2026-01-07_10:00:00", "satellitesInformation": [
    {"satellite": "New", "broadcastedStatus": {"fleetfeedIdent": "B"}}]})";
const QString c_fetchError = "Unable to fetch last AOP data from server. Check your internet access.";
const QString c_parseError = "Unable to parse AOP data from server.";

// Signed by nobody that a certificate store knows.
constexpr auto c_certificate = R"(-----BEGIN CERTIFICATE-----
MIIBmzCCAUGgAwIBAgIUdyOtth2hZfI+ihOnWcLDnVw2HpIwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJbG9jYWxob3N0MCAXDTI2MTEyNTAzMjgxMVoYDzIxMjYxMTAx
MDMyODExWjAUMRIwEAYDVQQDDAlsb2NhbGhvc3QwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAASp0M1F8mC7JBW9W1SL3Mj+NiIS1SsTk6N+JXdBqcbWgWVrdY6jXEpO
nWjUc4vHN9Grztae5Uu1X+BGjnZVI4qUo28wbTAdBgNVHQ4EFgQUcAovyMBdqgCd
0JyR7D/YacJRi38wHwYDVR0jBBgwFoAUcAovyMBdqgCd0JyR7D/YacJRi38wDwYD
VR0TAQH/BAUwAwEB/zAaBgNVHREEEzARgglsb2NhbGhvc3SHBH8AAAEwCgYIKoZI
zj0EAwIDSAAwRQIhAPqrP7o60WUtphJ4xq2Z7TBvpJTf9y8a/vaJ7bw4Ubz4AiAo
VPNQMiz9wnDKDB6TK1fs9m8UjRvAMTF/CjcJbAcBQw==
-----END CERTIFICATE-----)";
constexpr auto c_key = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQglqcfffA2npuuIyoA
f1qALluu6Go7l/BCF/jEurzhYqyhRANCAASp0M1F8mC7JBW9W1SL3Mj+NiIS1SsT
k6N+JXdBqcbWgWVrdY6jXEpOnWjUc4vHN9Grztae5Uu1X+BGjnZVI4qU
-----END PRIVATE KEY-----)";

QStringList printed; // everything that would reach a process log

void keepMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    printed << message;
}

} // namespace

class PrepassProfileTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    HttpServer m_server;

    /// A profile with one satellite, and with the address \a url in its configuration file.
    std::unique_ptr<PrepassProfile> profileFor(const QString &url)
    {
        QSettings("config.ini", QSettings::IniFormat).setValue("Prepass/aopWebRequestUrl", url);
        auto profile = std::make_unique<PrepassProfile>();
        profile->satelliteAopModel()->updateOrAddSatellite('A', {}, 1, 2, 3, 4, 5, 6, "Old", SatelliteAop::DNLK_OFF,
                                                           SatelliteAop::UPLK_HELIO_4_ON);
        return profile;
    }

    /// The download's own word, "" for a success.
    static QString download(PrepassProfile &profile)
    {
        QSignalSpy finished(&profile, &PrepassProfile::aopDataDownloadFinished);
        const bool succeeded = profile.downloadAopData();
        const QString error = finished.value(0).value(0).toString();
        return finished.count() == 1 && succeeded == error.isEmpty() ? error : "result and signals disagree";
    }

private Q_SLOTS:
    void init()
    {
        QDir::setCurrent(m_folder.path());
        QFile::remove("config.ini");
        m_server.requests.clear();
        printed.clear();
        qInstallMessageHandler(keepMessage);
    }

    void cleanup() { qInstallMessageHandler(nullptr); }

    void failedDownloadLeavesTheList_data()
    {
        QTest::addColumn<QByteArray>("status"); // empty for silence
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("message");
        const QByteArray ok("200 OK");
        QTest::newRow("500") << QByteArray("500 Internal Server Error") << c_goodBody << c_fetchError
                             << "Error: QNetworkReply::InternalServerError";
        QTest::newRow("404") << QByteArray("404 Not Found") << QByteArray() << c_fetchError
                             << "Error: QNetworkReply::ContentNotFoundError";
        QTest::newRow("empty body") << ok << QByteArray() << c_fetchError << "Error: QNetworkReply::NoError";
        QTest::newRow("broken document") << ok << c_goodBody.chopped(2) << c_parseError << "Error: unterminated array";
        QTest::newRow("errors") << ok << QByteArray(R"({"errors": ["no such user"]})") << c_parseError
                                << "AOP data error (no consistent object)";
        QTest::newRow("silence") << QByteArray() << QByteArray() << c_fetchError
                                 << "Error: QNetworkReply::OperationCanceledError";
    }

    void failedDownloadLeavesTheList()
    {
        QFETCH(const QByteArray, status);
        QFETCH(const QByteArray, body);
        QFETCH(const QString, error);
        QFETCH(const QString, message);
        m_server.serve(status, body);
        if (status.isEmpty()) {
            m_server.answer = QByteArray();
        }
        const auto profile = profileFor(m_server.url("http", "/path?login=LLL&password=PPP&application=a"));
        QElapsedTimer time;
        time.start();
        QCOMPARE(download(*profile), error);
        QVERIFY(!status.isEmpty() || (time.elapsed() > 4500 && time.elapsed() < 7000));
        QCOMPARE(m_server.requests, QStringList("GET /path?login=LLL&password=PPP&application=a HTTP/1.1"));
        QCOMPARE(printed, QStringList(message)); // and neither login nor password with it
        QCOMPARE(profile->satelliteAopModel()->rowCount(), 1);
        QCOMPARE(profile->satelliteAopModel()->satelliteAt(0)->satelliteName, "Old");
    }

    void addressThatLeadsNowhereIsAFetchError_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("empty, over the default") << QString();
        QTest::newRow("no address") << "not an address";
        QTest::newRow("nobody listens") << "http://login:password@127.0.0.1:1/";
    }

    void addressThatLeadsNowhereIsAFetchError()
    {
        QFETCH(const QString, url);
        QCOMPARE(download(*profileFor(url)), c_fetchError);
        QVERIFY2(!printed.isEmpty() && !printed.join(' ').contains("password"), qPrintable(printed.join('\n')));
    }

    void serverThatNobodyVouchesForIsNotBelieved()
    {
        auto listener = std::make_unique<QSslServer>();
        QSslConfiguration configuration;
        configuration.setLocalCertificate(QSslCertificate(c_certificate));
        configuration.setPrivateKey(QSslKey(c_key, QSsl::Ec));
        listener->setSslConfiguration(configuration);
        HttpServer server(std::move(listener));
        server.serve("200 OK", c_goodBody);
        const auto profile = profileFor(server.url("https"));
        QCOMPARE(download(*profile), c_fetchError);
        QCOMPARE(printed.filter("Error:"), QStringList("Error: QNetworkReply::SslHandshakeFailedError"));
        QCOMPARE(server.requests, QStringList());
        QCOMPARE(profile->satelliteAopModel()->rowCount(), 1);
    }

    void freshProgramCallsNobodyOutsideTheReservedDomain()
    {
        m_server.serve("403 Forbidden", {});
        QNetworkProxy::setApplicationProxy({QNetworkProxy::HttpProxy, "127.0.0.1", m_server.port()});
        PrepassProfile profile;
        const QString error = download(profile);
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        QCOMPARE(error, c_fetchError);
        QCOMPARE(m_server.requests, QStringList("CONNECT mdr.sarvane.example:443 HTTP/1.1"));
    }

    void addressWithAnUnquotedCommaStaysWhole()
    {
        QFile file("config.ini");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Prepass]\naopWebRequestUrl=" + m_server.url("http", "/a,b").toLatin1() + '\n');
        file.close();
        m_server.serve("200 OK", c_goodBody);
        PrepassProfile profile;
        QCOMPARE(download(profile), "");
        QCOMPARE(m_server.requests, QStringList("GET /a,b HTTP/1.1"));
    }

    void bulletinsOfBothSourcesMergeWhileTheDownloadWaits()
    {
        m_server.serve("200 OK", c_goodBody);
        const auto profile = profileFor(m_server.url());
        SatelliteAopModel *model = profile->satelliteAopModel();
        QTimer::singleShot(0, model, [model] {
            model->updateOrAddSatellite('B', {}, 1, 2, 3, 4, 5, 6, "NA", SatelliteAop::DNLK_NA, SatelliteAop::UPLK_NA);
        });
        QStringList order;
        connect(model, &SatelliteAopModel::creationDateChanged, this, [&] { order << "date"; });
        connect(profile.get(), &PrepassProfile::aopDataDownloadFinished, this, [&] { order << "finished"; });
        QCOMPARE(download(*profile), "");
        QCOMPARE(order, QStringList({"date", "finished"}));
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->findByIdent('B')->satelliteName, "New");
        QVERIFY(model->isModuleSatellite('B'));
        QCOMPARE(printed, QStringList());
    }

    void secondDownloadEndsOnItsOwn()
    {
        m_server.serve("200 OK", c_goodBody);
        const auto profile = profileFor(m_server.url());
        QSignalSpy finished(profile.get(), &PrepassProfile::aopDataDownloadFinished);
        bool second = false;
        QTimer::singleShot(0, profile.get(), [&] { second = profile->downloadAopData(); });
        QVERIFY(profile->downloadAopData());
        QVERIFY(second);
        QCOMPARE(finished.count(), 2);
    }

    void quittingEndsTheWait_data()
    {
        QTest::addColumn<QByteArray>("partOfAnswer");
        QTest::newRow("nothing came yet") << QByteArray();
        QTest::newRow("half of it came") << "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + c_goodBody;
    }

    void quittingEndsTheWait()
    {
        QFETCH(const QByteArray, partOfAnswer);
        m_server.answer = QByteArray();
        m_server.keepOpen = true;
        if (!partOfAnswer.isEmpty()) {
            m_server.answer = partOfAnswer;
        }
        const auto profile = profileFor(m_server.url());
        QString error;
        QElapsedTimer time;
        time.start();
        QTimer::singleShot(0, this, [&] { error = download(*profile); });
        QTimer::singleShot(300, this, &QCoreApplication::quit);
        QCoreApplication::exec();
        m_server.keepOpen = false;
        QCOMPARE(error, c_fetchError);
        QVERIFY(time.elapsed() < 2000);
        QCOMPARE(m_server.requests.count(), 1);
        QCOMPARE(profile->satelliteAopModel()->rowCount(), 1); // half a document is none
    }

    void settersNotifyAlwaysAndTouchOneField()
    {
        PrepassProfile profile;
        QSignalSpy position(&profile, &PrepassProfile::positionChanged);
        QSignalSpy config(&profile, &PrepassProfile::configChanged);
        profile.setPosition(profile.position());
        profile.setConfig({3, 10.5, 4, 80, 20, 1, 2});
        profile.setConfigMinPassDuration(7);
        profile.setConfigMinElevation(12.25);
        QCOMPARE(position.count(), 1);
        QCOMPARE(config.count(), 3);
        const PrepassConfig read = profile.config();
        QCOMPARE(
            (QList<double>{double(read.predictionDuration), read.minElevation, double(read.minPassDuration),
                           read.maxElevation, double(read.maxPasses), read.timeMargin, double(read.computationStep)}),
            (QList<double>{3, 12.25, 7, 80, 20, 1, 2}));
    }

    void nextPassIsAPlaceholderBeforeTheFirstAnswer()
    {
        PrepassProfile profile;
        const PrepassModel *model = profile.nextPassModel();
        QStringList row;
        for (int role = PrepassModel::SatelliteNameRole; role <= PrepassModel::IsActiveRole; ++role) {
            row << model->data(model->index(0), role).toString();
        }
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(row, QStringList({"NA", "", "00:00:00", "0.00", "false"}));
    }
};

QTEST_GUILESS_MAIN(PrepassProfileTest)
#include "tst_prepassprofile.moc"
