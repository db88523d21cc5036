#include "common/database.h"
#include "common/report.h"
#include "common/ui/program.h"
#include "school/data/commandes_enregistrees.h"
#include "school/workspace/form_accueil.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstring>

namespace {

// "vizmora --commandes FILE [--installee FILE] [--paquet FILE]": the orders
// the database file holds, and what else the package installer must ask the
// school about before it hides them (the school's work since the package
// installed, another establishment's package). It needs no display and never
// writes a file. Ends with 0 once told, 1 when the file cannot be read (said
// in French, naming the file, then SQLite's detail), 2 when the command is
// not understood.
int direCommandes(int argc, char** argv)
{
    QString installee;
    QString paquet;
    bool compris = argc >= 3 && argc % 2 == 1;
    for (int i = 3; compris && i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--installee") == 0)
            installee = QFile::decodeName(argv[i + 1]);
        else if (std::strcmp(argv[i], "--paquet") == 0)
            paquet = QFile::decodeName(argv[i + 1]);
        else
            compris = false;
    }
    QCoreApplication::setApplicationName(QStringLiteral("Vizmora"));
    if (!compris) {
        std::fputs("Usage : vizmora --commandes FICHIER [--installee FICHIER] [--paquet FICHIER]\n", stderr);
        return 2;
    }
    try {
        const QByteArray texte = commandes_enregistrees::texte(
            commandes_enregistrees::relever(QFile::decodeName(argv[2]), installee, paquet));
        return std::fwrite(texte.constData(), 1, std::size_t(texte.size()), stdout) == std::size_t(texte.size())
                       && std::fflush(stdout) == 0
                   ? 0
                   : 1;
    } catch (const db::Error& erreur) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(erreur.message()));
        report::detail(erreur.detail());
        return 1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--commandes") == 0)
        return direCommandes(argc, argv);
    FormAccueil::registerAsMainWindow();
    return runProgram(argc, argv, QStringLiteral("Vizmora"), [] { formInstance<FormAccueil>().showForm(); });
}
