#pragma once

#include "tests/photographer/shoot/exif_jpeg.h"
#include "tests/photographer/shoot/seance_fixture.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTimeZone>

#include <map>
#include <memory>
#include <utility>
#include <vector>

// A shoot as the photographer runs it: the one-second timer ticking on its own, the camera files
// brought by real programs in a process of their own (cp -p, mv then touch as a tethering tool dates
// a file with its camera's clock, a tool that rewrites a file aside and renames it over its name),
// every question answered « Oui », and at the end every student's picture compared with the shot
// meant for him.
class SeanceReelle : public SeanceFixture {
protected:
    // The photographer: « Oui » to every question, OK to every message; the students each question
    // named for each file.
    class Repondeur : public dialogs::Service {
    public:
        QHash<QString, QString> nommes; // camera file -> the student the latest question named for it

        dialogs::Answer message(const QString& text, const QString&, dialogs::Icon, dialogs::Buttons buttons) override
        {
            if (buttons != dialogs::Buttons::YesNo)
                return dialogs::Answer::Ok;
            static const QRegularExpression ligne(
                QStringLiteral("^(\\S+) \\((?:prise le [^)]*|sans heure de prise de vues)\\) → (.+)$"),
                QRegularExpression::MultilineOption);
            for (auto found = ligne.globalMatch(text); found.hasNext();) {
                const QRegularExpressionMatch m = found.next();
                nommes.insert(m.captured(1), m.captured(2));
            }
            return dialogs::Answer::Yes;
        }
        std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
        QString openFile(const dialogs::FileRequest&) override { return {}; }
    };

    static constexpr int kEleves = 20;

    SeanceReelle()
    {
        for (int i = 1; i <= kEleves; ++i)
            cles_.push_back(eleve(QStringLiteral("6A"), QStringLiteral("Eleve%1").arg(i, 2, 10, QChar(u'0')),
                                  QStringLiteral("P")));
        auto repondeur = std::make_unique<Repondeur>();
        repondeur_ = repondeur.get();
        precedent_ = dialogs::install(std::move(repondeur));
        EXPECT_TRUE(QDir().mkpath(carte()));
        EXPECT_TRUE(QDir().mkpath(aCote()));
    }
    ~SeanceReelle() override
    {
        if (script_.state() != QProcess::NotRunning) {
            script_.kill();
            script_.waitForFinished();
        }
        toutFermer();
        dialogs::install(std::move(precedent_));
    }

    // Where a card's files wait to be copied, and where a tethering tool downloads before it renames.
    QString carte() const { return sandbox_.path(QStringLiteral("carte")); }
    QString aCote() const { return sandbox_.path(QStringLiteral("telechargement")); }
    QString journal() const { return sandbox_.path(QStringLiteral("arrivees.log")); }

    // A camera file of that body shot at `prise` by its clock, `bourrage` more bytes in its EXIF (a
    // tool's own data); n makes its picture its own.
    static QByteArray photo(int n, const QDateTime& prise, const exif_jpeg::Body& corps, qsizetype bourrage = 0)
    {
        return exif_jpeg::withCaptureTime(exif_jpeg::noise({320 + 8 * n, 240}),
                                          prise.toString(u"yyyy:MM:dd HH:mm:ss").toLatin1(), "", bourrage, false, corps);
    }

    // This computer's clock off by `decalage` seconds, in whole seconds, as a camera's.
    static QDateTime horloge(qint64 decalage)
    {
        return QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() + decalage, QTimeZone::utc());
    }

    // Puts bytes in dossier under nom, dated `date`; they are the shot of that name a student must get.
    void poser(const QString& dossier, const QString& nom, const QByteArray& octets, const QDateTime& date)
    {
        QFile fichier(Sandbox::writeFile(paths::join(dossier, {nom}), octets));
        EXPECT_TRUE(fichier.open(QIODevice::ReadWrite));
        EXPECT_TRUE(fichier.setFileTime(date, QFileDevice::FileModificationTime));
        octets_[nom] = octets;
    }

    // Runs a bash script in a process of its own, with HOT, CARTE and ACOTE set; it notes each
    // landing with `arrive NAME`. `connexion NAME` brings ACOTE/NAME as a tethering tool does: just
    // downloaded, renamed into the folder and at once dated by a camera whose clock is 2 minutes
    // behind, in one process, as the tool makes these calls back to back.
    void lancer(const QString& script)
    {
        QFile::remove(journal());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOT"), etat::DossierHot);
        env.insert(QStringLiteral("CARTE"), carte());
        env.insert(QStringLiteral("ACOTE"), aCote());
        env.insert(QStringLiteral("JOURNAL"), journal());
        script_.setProcessEnvironment(env);
        script_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QString entete = QStringLiteral(
            "set -e\narrive() { echo \"$(date +%s.%N) $1\" >> \"$JOURNAL\"; }\n"
            "connexion() {\n"
            "    perl -e '$t = time; utime($t, $t, $ARGV[0]) && rename($ARGV[0], $ARGV[1]) "
            "&& utime($t - 120, $t - 120, $ARGV[1]) or die \"$ARGV[0]: $!\\n\"' \"$ACOTE/$1\" \"$HOT/$1\"\n"
            "    arrive \"$1\"\n"
            "}\n");
        script_.start(QStringLiteral("bash"), {QStringLiteral("-c"), entete + script});
        EXPECT_TRUE(script_.waitForStarted());
    }

    // Lets the shoot run until the script is done and the watched folder has been empty for two
    // seconds, collecting the wait lines said; false when that took longer than `secondes`.
    bool laisserTourner(::ChoixClasse& form, int secondes)
    {
        const QMetaObject::Connection attente = QObject::connect(&prise(form), &PriseDeVue::attente, [this](const QString& l) {
            if (!l.isEmpty() && !lignes_.contains(l))
                lignes_ << l;
        });
        QElapsedTimer montre;
        montre.start();
        int calme = 0;
        while (montre.elapsed() < secondes * 1000 && calme < 20) {
            QTest::qWait(100);
            const bool fini = script_.state() == QProcess::NotRunning && !prise(form).tourEnCours()
                           && QDir(etat::DossierHot).entryList({QStringLiteral("*.JPG")}, QDir::Files).isEmpty();
            calme = fini ? calme + 1 : 0;
        }
        QObject::disconnect(attente);
        return calme >= 20;
    }

    // The files the script brought, in the order they landed.
    QStringList arrivees() const
    {
        QStringList noms;
        for (const QByteArray& ligne : lire(journal()).split('\n')) {
            if (const QList<QByteArray> champs = ligne.split(' '); champs.size() == 2)
                noms << QString::fromUtf8(champs[1]);
        }
        return noms;
    }

    QString nomComplet(int i) const
    {
        const roster::Eleve e = *roster::eleve(cles_[std::size_t(i)]);
        return e.nom + u' ' + e.prenom;
    }
    QByteArray archive(int i) const
    {
        const roster::Eleve e = *roster::eleve(cles_[std::size_t(i)]);
        return lire(capture::destinations(dossiers_etab::de(etat::NomEtabEnCours), e.classe, e.nom, e.prenom, e.cle).archive);
    }

    // The students from `premier` on got the shots of `attendus` in their order; every file a
    // question named reached the student named; each shot brought reached one student only.
    void verifier(const QStringList& attendus, int premier)
    {
        for (qsizetype k = 0; k < attendus.size(); ++k) {
            const int i = premier + int(k);
            QString eu = QStringLiteral("rien");
            for (const auto& [nom, octets] : octets_) {
                if (archive(i) == octets)
                    eu = nom;
            }
            EXPECT_EQ(eu.toStdString(), attendus[k].toStdString()) << nomComplet(i).toStdString();
        }
        for (auto nomme = repondeur_->nommes.cbegin(); nomme != repondeur_->nommes.cend(); ++nomme) {
            int i = 0;
            while (i < kEleves && nomComplet(i) != nomme.value())
                ++i;
            EXPECT_TRUE(i < kEleves && archive(i) == octets_[nomme.key()])
                << nomme.key().toStdString() << " was named for " << nomme.value().toStdString();
        }
        for (const auto& [nom, octets] : octets_) {
            int fois = 0;
            for (int i = 0; i < kEleves; ++i)
                fois += archive(i) == octets ? 1 : 0;
            EXPECT_EQ(fois, 1) << nom.toStdString();
        }
    }

    std::vector<QString> cles_;
    Repondeur* repondeur_ = nullptr;
    std::unique_ptr<dialogs::Service> precedent_;
    std::map<QString, QByteArray> octets_; // each shot brought, by name
    QStringList lignes_;                   // the wait lines said
    QProcess script_;
};
