#include "common/database.h"
#include "common/report.h"
#include "common/ui/program.h"
#include "school/data/commandes_enregistrees.h"
#include "school/workspace/form_accueil.h"

#include <QFile>

#include <cstdio>
#include <cstring>

namespace {

// "vizmora --commandes FILE": the orders the database file holds, for the
// package installer, which asks before it hides them. It needs no display
// and never writes the file. Ends with 0 once told, 1 when the file cannot
// be read, 2 when the command is not understood.
int direCommandes(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("Usage : vizmora --commandes FICHIER\n", stderr);
        return 2;
    }
    try {
        const QByteArray texte =
            commandes_enregistrees::texte(commandes_enregistrees::relever(QFile::decodeName(argv[2])));
        return std::fwrite(texte.constData(), 1, std::size_t(texte.size()), stdout) == std::size_t(texte.size())
                       && std::fflush(stdout) == 0
                   ? 0
                   : 1;
    } catch (const db::Error& erreur) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(report::logged(erreur)));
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
