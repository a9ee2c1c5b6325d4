// The help library's French texts.
#include "VellumboxApp/Support/HelpLibrary.h"

namespace vb::helptexts {

// Supplies the French help articles as one read-only table, built inside the function and handed
// out by reference. Each entry pairs a short ASCII key with a title and a longer body, so a caller
// can find an article by a key that holds no French text. The bodies are plain text with light
// markup: double asterisks for bold, single ones for interface names, backticks for literal input,
// and blank lines between paragraphs. Nothing has to be set up before the call, and the table does
// not change once it is built.
const HelpTexts& french() {
  // The table is a function-local static, so it is built on the first call, later calls reuse it,
  // and C++ makes that first construction safe when threads race. Titles are ordinary literals;
  // bodies are raw strings that end only at a parenthesis, tilde and double quote in a row, so
  // quoted input such as subject:"rapport annuel" needs no escaping. Line breaks and leading
  // spaces inside a body become part of the text, which is why paragraphs start at column zero.
  // Some labels, such as the menu command for rebuilding the catalogue, appear in several articles
  // and must be changed together.
  static const HelpTexts texts{
      {"outlook-no-mailbox",
       {"Connecté à Outlook, mais aucune boîte ouverte",
        R"~(Le serveur a accepté la connexion, puis a refusé de remettre une boîte aux lettres en répondant `NO User is authenticated but not connected`. Les identifiants sont bons. L’une de trois choses fait obstacle, ici par ordre de probabilité.

**IMAP est désactivé.** Une boîte Outlook personnelle est livrée avec IMAP désactivé. Activez-le dans la messagerie web d’Outlook sous Paramètres → Courrier → Transfert et IMAP avec l’interrupteur « Autoriser les appareils et les applications à utiliser IMAP », puis appuyez sur *Enregistrer*. Un compte professionnel Microsoft 365 n’a besoin de rien ici.

**L’adresse est un alias.** La boîte peut être rangée sous un autre alias que celui avec lequel vous vous êtes connecté. Vellumbox réessaie déjà avec l’adresse que le fournisseur indique pour la connexion. Si cela ne suffit pas, cherchez l’alias principal sur la page des alias de votre compte Microsoft et inscrivez-le dans le champ *Adresse* du compte ; la connexion elle-même reste inchangée.

**Il n’y a pas de boîte derrière le compte.** Un compte Microsoft 365 sans licence Exchange Online se connecte sans problème et n’a rien à relever. Le centre d’administration Microsoft 365 indique si le compte a cette licence.

Une boîte partagée se présente exactement de la même façon : elle ne peut pas se connecter elle-même. Connectez-vous avec un compte sous licence qui y a accès, et inscrivez l’adresse partagée dans le champ *Adresse*.)~"}},
      {"gmail-sign-in",
       {"Gmail refuse le mot de passe",
        R"~(Google n’accepte plus le mot de passe du compte venant des programmes de messagerie. Il existe deux façons d’entrer, et Vellumbox prend en charge les deux.

**Se connecter chez Google.** Choisissez Gmail à l’étape de l’adresse et connectez-vous sur la propre page de Google. Rien n’est saisi dans Vellumbox, et l’archive renouvelle ensuite elle-même son accès, si bien que la collecte planifiée continue sans vous. Il faut pour cela un identifiant client que vous enregistrez pour Vellumbox auprès de Google.

**Enregistrer un identifiant client.** Dans la Google Cloud Console, créez un projet, activez l’API Gmail, remplissez l’écran de consentement OAuth et créez un identifiant client OAuth du type *Application de bureau*. Saisissez l’identifiant client dans les *Réglages*, onglet *Synchronisation*, section *Connexion avec Google et Microsoft*. Outlook.com fonctionne de la même manière avec une inscription d’application dans Microsoft Entra : un client public pour *Applications mobiles et de bureau* avec l’adresse de redirection `http://localhost` et l’autorisation `IMAP.AccessAsUser.All` ; son ID d’application (client) va dans le champ Microsoft. Sans identifiant client, l’étape de connexion dit qu’il manque, et le compte se connecte à la place avec un mot de passe d’application.

**Un mot de passe d’application.** Avec la validation en deux étapes activée, Google délivre un mot de passe de seize caractères pour une seule application. Saisissez-le comme mot de passe, avec le serveur IMAP de Google `imap.gmail.com` et le port 993. Ce n’est pas le mot de passe de votre compte, et il peut être révoqué à tout moment sans rien toucher d’autre.

Dans les deux cas, IMAP doit aussi être autorisé dans les paramètres de Gmail, sous *Transfert et POP/IMAP*.)~"}},
      {"scheduled-collection",
       {"Collecter le courrier automatiquement",
        R"~(Une archive qui n’est remplie que lorsque quelqu’un appuie sur un bouton a des trous, et un trou ressemble exactement à des semaines pendant lesquelles personne n’a écrit. Sous *Comptes*, tout en haut, réglez l’archive pour qu’elle collecte d’elle-même : toutes les heures, chaque jour à une heure donnée ou chaque semaine un jour donné.

La collecte est lancée par le planificateur du système (un minuteur systemd de l’utilisateur), que Vellumbox soit ouvert ou non. L’ordinateur doit seulement être allumé et votre session ouverte ; une exécution tombée pendant la veille a lieu une fois au réveil.

Quand une fenêtre a l’archive ouverte, c’est elle qui collecte, comme pour toute collecte. Sinon, une copie de Vellumbox collecte en arrière-plan puis se termine. Dans les deux cas, le résultat — combien de messages, quel compte a échoué et pourquoi — est écrit dans la chaîne d’audit, et la dernière exécution est affichée sur la page *Comptes*.

La tâche doit se connecter sans vous : avec un mot de passe enregistré dans le trousseau, ou avec la connexion Gmail ou Outlook que Vellumbox renouvelle lui-même. Un compte dont le mot de passe est demandé à chaque fois ne peut pas être collecté sans surveillance ; enregistrez donc son mot de passe.

Le planning voyage avec l’archive ; la tâche reste sur l’ordinateur. Sur un autre ordinateur, la page *Comptes* indique que cet ordinateur n’a pas encore de tâche pour l’archive, et *Appliquer* en crée une. *Exécuter maintenant* lance la tâche exactement comme le planificateur le ferait.

**Copies de l’archive.** Une copie compte comme la même archive. Un ordinateur a une seule tâche pour elle, qui collecte dans la copie depuis laquelle le planning a été appliqué. La page *Comptes* d’une autre copie le dit et nomme la copie collectée, ne propose pas *Exécuter maintenant*, et désactiver la collecte automatique à cet endroit ne touche que cette copie. *Appliquer* à cet endroit y déplace la tâche. Une archive déplacée plutôt que copiée, et un programme déplacé, emportent la tâche à la prochaine ouverture de l’archive.)~"}},
      {"searching",
       {"Retrouver un message",
        R"~(Les mots saisis dans le champ de recherche sont cherchés dans l’objet, les personnes et le texte de chaque message.

Un mot est trouvé dans chacune de ses graphies : **Müller** trouve Müller, Mueller et Muller ; **Mueller** trouve Mueller et Müller ; **Muller** trouve Muller et Müller. Il en va de même pour ä, ö et å (ae, oe, aa) ; ß, æ et ø trouvent ss, ae et oe et sont trouvés par eux. Les autres accents peuvent être omis : **Geneve** trouve Genève. Un mot seul trouve aussi les mots plus longs qui commencent par lui ; des mots entre guillemets ne sont trouvés que côte à côte, dans cet ordre.

Un mot suivi de deux-points limite la recherche à une partie du message : **from:anna@example.com**  **to:legal**  **subject:"rapport annuel"**  **folder:INBOX**  **filename:contrat.pdf**  **participant:anna@example.com**

**after:2024-01-01**  **before:2024-07-01**  **year:2023**  **larger:2mb**  **smaller:100kb**  **has:attachment** — les dates s’écrivent année-mois-jour, les tailles comme 2mb ou 100kb.

Un message se retrouve aussi par l’empreinte imprimée sur son export et dans le rapport de contrôle : collez dans le champ la ligne SHA-256 entière ou ses seize premiers caractères, ou écrivez-la après `sha256:`.

`flag:seen`, `flag:flagged`, `flag:answered` et `flag:draft` demandent ce que le serveur de messagerie avait marqué. Un message peut donc être lu dans une boîte et non lu dans une copie de celle-ci.

`header:` suivi d’un nom de champ demande si un champ d’en-tête est présent ; avec un champ et une valeur entre guillemets, comme `header:"x-spam-flag: YES"`, il demande ce que dit le champ.

La recherche dans les en-têtes porte sur le courrier collecté depuis cette version. Le courrier plus ancien demande de reconstruire une fois le catalogue avec *Archive → Reconstruire le catalogue à partir des fichiers paquets…*, ce qui ne change rien à l’archive et prend quelques minutes.

Les termes se combinent avec `AND`, `OR`, `NOT` et des parenthèses.

**from:anna@example.com AND (subject:facture OR subject:offre) NOT flag:seen** trouve les factures et offres d’Anna non lues.

Tout cela fonctionne de la même façon dans un dossier intelligent, qui est la même requête conservée sous un nom dans la barre latérale et recomptée à l’arrivée du courrier.)~"}},
      {"compression",
       {"Quelle compression choisir",
        R"~(Il existe trois réglages, et la différence entre eux n’est pas d’abord la vitesse. **Rapide** écrit avec un seul codec et ne compare rien. **Équilibrée** essaie en plus un second codec sur les enregistrements assez grands pour que cela compte, et se relit tout aussi vite. **La plus compacte** compresse les messages ensemble, par blocs de quatre mégaoctets, avec LZMA.

Mesuré sur un corpus typique du courrier, Équilibrée atteint 31,9 % de la taille non compressée, La plus compacte message par message 28,9 %, et La plus compacte par blocs 20,8 %. Les blocs l’emportent parce que le courrier se répète bien plus d’un message à l’autre — en-têtes, signatures, messages précédents cités — qu’à l’intérieur d’un seul.

Le prix se paie à la lecture : ouvrir un message décompresse tout son bloc, ce qui prend environ un dixième de seconde. Le bloc reste ensuite ouvert, si bien qu’un fil ou une page de résultats ne le paie en général qu’une fois. C’est le bon choix pour une archive rarement ouverte, et le mauvais pour une boîte utilisée chaque jour.

**Une archive qui offre l’effacement selon l’art. 17 RGPD garde un enregistrement par message, quoi que dise ce réglage, car l’effacement détruit la clé de contenu d’un seul message.**

Un changement s’applique au courrier collecté à partir de ce moment. Ce qui est déjà stocké garde son codec, car l’empreinte d’un paquet scellé figure dans la chaîne d’audit.

Pour tout stocker autrement, *Archive → Convertir dans un autre format…* écrit une seconde archive et laisse la première intacte.)~"}},
      {"audit-chain",
       {"Ce que prouve la chaîne d’audit — et ce qu’elle ne prouve pas",
        R"~(Chaque acte dans l’archive — un message reçu, une étiquette posée, une règle modifiée, un effacement — est une entrée du journal qui porte l’empreinte de l’entrée précédente. Modifier ou retirer une entrée fait échouer la vérification de toutes les entrées suivantes. Le journal se trouve hors de la base de données et survit à sa perte.

Des sceaux sont posés régulièrement : une signature sur la tête de la chaîne et le nombre d’entrées, qui prouve le contenu de la chaîne à cet instant. Si une autorité d’horodatage est configurée, un sceau porte aussi son jeton, l’attestation par un tiers du moment où le sceau existait.

**Ce qu’elle ne prouve pas.** Elle ne prouve pas qu’un message est ce qu’un serveur de messagerie a remis. Cela ne vaut que pour les messages reçus en tant que messages. Le courrier reconstruit à partir d’un fichier Outlook (OLM, PST, OST) est une restitution fidèle, et son empreinte est celle de la restitution. Le rapport de conformité sépare les deux sous « Provenance des messages ».

Une vérification relit la chaîne et les sceaux. Une vérification approfondie relit aussi chaque message depuis les fichiers paquets et recalcule son empreinte, ce qui détecterait un disque endommagé.)~"}},
      {"erasure",
       {"Effacer un message, et quand vous ne le pouvez pas",
        R"~(L’effacement détruit la clé de contenu d’un message. Les octets du paquet restent en place et la chaîne d’audit reste intacte, mais le contenu ne peut plus être lu par personne, et l’effacement lui-même devient une entrée de la chaîne, avec son motif.

Il faut pour cela une archive qui stocke ses messages chiffrés. Une archive créée sans effacement RGPD refuse la demande au lieu de ne rien faire en silence. Le réglage fait partie de la règle de conservation.

**Une obligation de conservation l’emporte sur une demande.** Un message encore dans sa durée légale de conservation, ou sous conservation légale, n’est pas effacé sur demande (art. 958f CO suisse, GoBD allemande, art. 17, par. 3, RGPD). La boîte de dialogue indique combien des messages choisis sont concernés ; passer outre est la décision de la personne qui en répond.

L’élimination à la fin d’une durée de conservation est un autre acte : elle est examinée, confirmée par une personne et jamais automatique. Aucun réglage ne supprime du courrier à l’échéance d’un délai.)~"}},
      {"outlook-import",
       {"Importer depuis Outlook (OLM, PST, OST, MSG)",
        R"~(Les quatre formats sont reconnus d’eux-mêmes : choisissez le fichier, ou un dossier de fichiers `.msg`, sous *Importer*, ou ouvrez le fichier avec Vellumbox et l’import s’ouvre avec ce fichier déjà choisi.

Aucun de ces formats ne garde le message qu’un serveur a remis : OLM garde des champs XML, et PST, OST et MSG gardent des propriétés MAPI. Vellumbox construit une restitution fidèle de chaque message et la marque comme telle — dans la base de données, dans la chaîne d’audit, dans le rapport de conformité sous « Provenance des messages », et dans le message lui-même par l’en-tête `X-Vellumbox-Origin`.

Un message trop endommagé pour être lu compte comme un échec. Une pièce jointe illisible, ou qu’Outlook n’a gardée que comme lien vers un fichier sur un partage ou comme objet incorporé, est nommée avec le motif dans un en-tête `X-Vellumbox-Missing-Attachment`.

Là où Outlook a gardé `PidTagTransportMessageHeaders`, ces en-têtes sont repris tels quels, si bien que la chaîne Received, le Message-ID et une éventuelle signature DKIM sont conservés. Seuls les en-têtes qui décrivent le corps réencodé sont remplacés.

Un fichier `.msg` est un message enregistré. Le HTML enveloppé dans un corps RTF en est extrait.

Importer deux fois le même fichier produit les mêmes octets, si bien que le second import est reconnu comme doublon au sein d’une même version de Vellumbox. Les fichiers importés par des versions antérieures, qui omettaient les pièces jointes des PST et OST et beaucoup de HTML, sont stockés à nouveau à côté des copies antérieures, qui restent.

Un OST est une copie hors ligne ; là où la boîte est encore accessible, collecter depuis le serveur donne les messages tels qu’ils ont été remis. Les OST d’Outlook 2013 et suivants, avec pages de 4 Ko et blocs compressés, sont lus d’après une description publiée, de même que les OST plus anciens et les PST de tous les Outlook depuis 2003. Un fichier d’Outlook 2002 ou antérieur est refusé, et la raison est nommée.)~"}},
      {"restore",
       {"Remettre un message dans un programme de messagerie",
        R"~(**Retour sur le serveur d’où il vient.** Cliquez sur un message avec le bouton droit, choisissez *Restaurer sur le serveur de messagerie…*, puis le compte et la boîte. Les octets archivés sont ajoutés avec leur date de remise, si bien que le message se range là où il doit être. Quand le serveur indique le numéro qu’il a donné à la copie, la collecte suivante la reconnaît et la laisse tranquille.

C’est le seul endroit où Vellumbox écrit sur un serveur de messagerie. Chaque message restauré devient une entrée d’audit qui nomme le serveur et la boîte, et rien ne change dans l’archive.

**Comme fichier.** Faites glisser un message vers le gestionnaire de fichiers ou le bureau, ou utilisez *Enregistrer en .eml…* : vous obtenez un fichier `.eml` avec exactement les octets que l’archive contient. La plupart des programmes de messagerie ouvrent directement un tel fichier.

**Dans un programme de messagerie par glisser-déposer.** Certains programmes, dont Apple Mail, refusent les fichiers `.eml` déposés sur leurs boîtes. Pour eux, la restauration sur le serveur, ou l’import d’un export mbox par l’import propre au programme, sont les chemins d’entrée.)~"}},
      {"archive-on-disk",
       {"L’archive sur le disque, et sa sauvegarde",
        R"~(Une archive est un dossier dont le nom se termine par `.vellumbox`. Il contient les fichiers paquets avec les messages, le journal d’audit, les sceaux et une base de données qui n’est qu’un index.

**Copiez-la fermée.** Une copie prise pendant que l’archive est ouverte peut saisir la base de données au milieu d’une écriture. Fermer la fenêtre termine les écritures de la base, et le dossier est alors complet et au repos.

**La base de données n’est pas le document de référence.** Si elle est perdue ou endommagée, les messages, leurs clés et les conservations légales sont toujours là. *Archive → Reconstruire le catalogue à partir des fichiers paquets…* reconstruit l’index depuis les fichiers paquets et garde l’ancienne base à côté.

**Les clés reviennent par une fusion.** Quand il manque des clés dans `keys/content-keys.sqlite` (un disque endommagé, une copie prise pendant que l’archive était ouverte), l’archive s’ouvre quand même, nomme les messages qu’elle ne peut pas lire et continue de recevoir du courrier. *Archive → Fusionner une sauvegarde du magasin de clés…* ajoute les clés qu’une sauvegarde de ce fichier contient et qui manquent à l’archive, sans en remplacer aucune : rien de ce qui a été enregistré depuis la sauvegarde n’est perdu. Ne copiez jamais une sauvegarde par-dessus le fichier lui-même.

**Volumes réseau.** Les partages SMB et les dossiers synchronisés peuvent perdre le verrou de fichier, et deux programmes qui écrivent dans une même archive sont la seule chose que le format ne peut pas réparer. Gardez l’archive sur un disque local et sauvegardez le dossier.

**Une copie sur un disque verrouillé.** Une archive placée là où rien ne peut être écrit s’ouvre en lecture seule. On peut la lire, y chercher, la vérifier, l’imprimer et l’exporter ; rien n’est inscrit dans son journal, et la fenêtre l’indique à côté du nom de l’archive.

Les fichiers paquets scellés sont marqués immuables dans le système de fichiers quand la protection en écriture est active. Un outil de sauvegarde peut les copier, mais pas les modifier sur place.)~"}},
      {"brackenfield",
       {"L’aide de Brackenfield",
        R"~(Vellumbox est fait par Brackenfield AG, en Suisse. Au-delà du programme, Brackenfield aide les entreprises qui doivent conserver du courrier comme preuve.

**Support.** Écrivez à `support@brackenfield.ch` ce que vous faisiez, ce que vous attendiez et ce qui s’est passé à la place. La version et le numéro de build sous *Aide → À propos de Vellumbox* nous aident à trouver vite la cause. N’envoyez jamais de mot de passe ni de clé ; nous n’en demanderons jamais.

**Mettre en place une archive.** Nous aidons à choisir les régimes, les durées de conservation et la compression pour votre entreprise, à mettre en place la collecte de chaque boîte et à reprendre l’ancien courrier depuis les fichiers Outlook et les fichiers de boîtes aux lettres.

**Audits et contrôles.** Nous expliquons aux auditeurs et aux tribunaux ce que prouvent la chaîne d’audit, les sceaux et le rapport de conformité, et nous vous aidons à préparer les preuves demandées.

**Formation.** De courtes séances, sur votre propre archive, pour les personnes qui cherchent, conservent, exportent et effacent le courrier.

Plus de détails sur brackenfield.ch.)~"}},
  };
  // The reference stays valid after the return because the table has static storage, and each call
  // yields the same object. The caller does not own it and must not free it. Binding the result to
  // a const reference avoids a copy, whereas storing it in a plain auto variable would duplicate
  // all the articles. The table is destroyed during normal program exit, so the destructor of
  // another static object should not rely on it still being there.
  return texts;
}

}  // namespace vb::helptexts
