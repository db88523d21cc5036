-- What identifies each shot filed for a student, in the photographer's database
-- only: created when missing each time it is opened, never in a template, an
-- exchange file or a school package. A row is written in the transaction that
-- names the picture in the student's row, by the shoot or by the settling of a
-- filing a power cut interrupted, so that a shot filed is always known and a
-- shot known always filed. The same shot sent again (a card copied in again,
-- another day too; an upload resumed; a shot a tool rewrote under its name)
-- goes back to its student, never to the next one. The rows outlive the
-- student, so that a deleted student's shot is never given to another; they go
-- with their establishment.
-- Appareil, Compteur, PriseDeVue: the camera's body, the counter of the file's
-- name and the capture time ("seconds.nanoseconds", "" when unknown).
-- Taille, Empreinte: the camera's bytes; TailleTete, EmpreinteTete: their
-- first 4 KiB, which narrow the search.
CREATE TABLE IF NOT EXISTS PrisesClassees (
    CdePrise INTEGER PRIMARY KEY AUTOINCREMENT,
    CodeEtablissement TEXT, CdeEleves TEXT, Nom TEXT, Prenom TEXT,
    Appareil TEXT, Compteur TEXT, PriseDeVue TEXT,
    Taille TEXT, Empreinte TEXT, TailleTete TEXT, EmpreinteTete TEXT
);
CREATE INDEX IF NOT EXISTS PrisesClasseesParEtablissement ON PrisesClassees (CodeEtablissement, CdePrise);
