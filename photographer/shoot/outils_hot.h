#pragma once

#include <QString>

// The tools of the shooting screen that act on the watched folder itself, and whether the capture
// can start on it.
namespace outils_hot {

// Why the capture cannot start: a watched folder it cannot empty, or a database that records no
// filing; "" when it can.
QString refusDemarrage();

// "Purger le Hotfolder...": once confirmed, every file of the watched folder is removed; those
// that stay are said.
void purger();
// "Nettoyer le Hotfolder (tmp)": the temporary files of the watched folder are removed.
void nettoyer();

// "Test Prise de vue": the program's test picture, copied into the watched folder whole. "" when
// copied, else what the photographer reads.
QString copierPhotoTest();
// The program's test picture.
QString photoTest();

} // namespace outils_hot
