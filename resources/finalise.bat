#!/bin/sh
# Ends the hand-over of a package: starts the school's program where it can
# show its window, else says how to start it. The installation is done
# whatever happens here: it ends with status 0.
comment="démarrez Vizmora (la commande « vizmora ») depuis la session graphique de son utilisateur"
[ -z "${SCHOOLPHOTO_ROOT:-}" ] || comment="$comment, avec la même variable SCHOOLPHOTO_ROOT que pour cette installation (« $SCHOOLPHOTO_ROOT »)"
if ! command -v vizmora >/dev/null 2>&1; then
    printf '%s\n' "Installation terminée. Le programme Vizmora n'a pas été trouvé : démarrez-le depuis son dossier" \
        "(par exemple build/bin/vizmora) avec la même variable SCHOOLPHOTO_ROOT que pour cette installation."
elif [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    printf '%s\n' "Installation terminée. Aucun affichage n'est ouvert ici : $comment."
elif ! vizmora </dev/null 2>/dev/null; then
    printf '%s\n' "Installation terminée. Vizmora n'a pas pu démarrer ici : $comment."
fi
exit 0
