/*
 * Builds the page the browser shows for a sign-in, together with the JSON that its script polls,
 * in one of five languages. The environment's locale tags from preferredLanguages() have the form
 * language() accepts, and the code it returns selects the texts in html() and statusJSON(). A page
 * for the checking outcome carries the script, which asks "/status" until the state changes and
 * then repaints the heading, paragraph and buttons in place; the other outcomes are finished pages
 * without a script. The JSON member names and the page's elements are therefore a contract between
 * the C++ code and the script. Nothing here is mutable shared state: the texts, style, logo and
 * script are constants.
 */
#include "SyncEngine/SignIn/SignInPage.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "Foundation/Unicode.h"
#include "IMAPKit/IMAPDiagnostics.h"
#include "MailCore/HTMLText.h"

namespace vb::SignInPage {

namespace {

// One language's texts. The table below fills these fields by position and they all have the same
// type, so a text added or swapped in one place only still compiles and shows up under the wrong
// heading. A new field needs its text at the same position in every language.
struct Vocabulary {
  std::string_view key;
  std::string_view checking, connected, refused, closed, provider, again, close, backToApp, imapTitle, imapDirect,
      imapLink;
  std::string_view checkingBody, connectedBody, refusedBody, closedBody, closeTab, imapNote;
};

// Kept in the fixed order English, German, French, Italian, Spanish.
constexpr std::array<Vocabulary, 5> kVocabulary = {{
    {"en", "Checking the mailbox", "Connected", "Sign-in did not finish", "Sign-in cancelled", "The provider said",
     "Try again", "Close", "Back to Vellumbox", "One more thing, for a free Outlook.com mailbox", "Open the setting",
     "Microsoft's instructions",
     "The sign-in worked. Vellumbox is asking the mail server whether it will hand the mailbox over \u2014 a moment.",
     "Vellumbox has the mailbox and can collect from it.",
     "Nothing was connected and nothing was changed. You can try again or close this tab.",
     "You can close this tab and go back to Vellumbox.", "Vellumbox is in front. You can close this tab.",
     "IMAP is switched off by default, and the mailbox works perfectly in a browser without it. Turn it on under "
     "Settings, Mail, Forwarding and IMAP, with the switch called \u201cLet devices and apps use IMAP\u201d, then "
     "save. A Microsoft 365 work account needs nothing here."},
    {"de", "Postfach wird gepr\u00fcft", "Verbunden", "Anmeldung nicht abgeschlossen", "Anmeldung abgebrochen",
     "Meldung des Anbieters", "Erneut versuchen", "Schliessen", "Zur\u00fcck zu Vellumbox",
     "Noch eines, f\u00fcr ein kostenloses Outlook.com-Postfach", "Einstellung \u00f6ffnen",
     "Anleitung von Microsoft",
     "Die Anmeldung hat funktioniert. Vellumbox fragt den Mailserver, ob er das Postfach herausgibt \u2014 einen "
     "Augenblick.",
     "Vellumbox hat das Postfach und kann daraus sammeln.",
     "Es wurde nichts verbunden und nichts ge\u00e4ndert. Sie k\u00f6nnen es erneut versuchen oder diesen Tab "
     "schliessen.",
     "Sie k\u00f6nnen diesen Tab schliessen und zu Vellumbox zur\u00fcckkehren.",
     "Vellumbox ist im Vordergrund. Sie k\u00f6nnen diesen Tab schliessen.",
     "IMAP ist standardm\u00e4ssig ausgeschaltet, und im Browser funktioniert das Postfach auch ohne tadellos. "
     "Einschalten unter Einstellungen, E-Mail, Weiterleitung und IMAP, mit dem Schalter \u201eGer\u00e4ten und Apps "
     "die Verwendung von IMAP erlauben\u201c, dann speichern. Ein Microsoft-365-Gesch\u00e4ftskonto braucht hier "
     "nichts."},
    {"fr", "V\u00e9rification de la bo\u00eete", "Connect\u00e9", "Connexion non termin\u00e9e",
     "Connexion annul\u00e9e", "Message du fournisseur", "R\u00e9essayer", "Fermer", "Retour \u00e0 Vellumbox",
     "Encore une chose, pour une bo\u00eete Outlook.com gratuite", "Ouvrir le param\u00e8tre",
     "Instructions de Microsoft",
     "La connexion a fonctionn\u00e9. Vellumbox demande au serveur s'il donne acc\u00e8s \u00e0 la bo\u00eete \u2014 "
     "un instant.",
     "Vellumbox a la bo\u00eete et peut y collecter.",
     "Rien n'a \u00e9t\u00e9 connect\u00e9 ni modifi\u00e9. Vous pouvez r\u00e9essayer ou fermer cet onglet.",
     "Vous pouvez fermer cet onglet et revenir \u00e0 Vellumbox.",
     "Vellumbox est au premier plan. Vous pouvez fermer cet onglet.",
     "IMAP est d\u00e9sactiv\u00e9 par d\u00e9faut, et la bo\u00eete fonctionne parfaitement dans un navigateur sans "
     "lui. Activez-le sous Param\u00e8tres, Courrier, Transfert et IMAP, avec l'option \u00ab Autoriser les "
     "appareils et applications \u00e0 utiliser IMAP \u00bb, puis enregistrez. Un compte professionnel Microsoft 365 "
     "n'a besoin de rien ici."},
    {"it", "Verifica della casella", "Connesso", "Accesso non completato", "Accesso annullato",
     "Messaggio del fornitore", "Riprova", "Chiudi", "Torna a Vellumbox",
     "Un\u2019ultima cosa, per una casella Outlook.com gratuita", "Apri l\u2019impostazione",
     "Istruzioni di Microsoft",
     "L'accesso ha funzionato. Vellumbox sta chiedendo al server di posta se consegna la casella \u2014 un attimo.",
     "Vellumbox ha la casella e pu\u00f2 raccogliervi.",
     "Non \u00e8 stato collegato n\u00e9 modificato nulla. Puoi riprovare o chiudere questa scheda.",
     "Puoi chiudere questa scheda e tornare a Vellumbox.", "Vellumbox \u00e8 in primo piano. Puoi chiudere questa scheda.",
     "IMAP \u00e8 disattivato per impostazione predefinita e nel browser la casella funziona benissimo lo stesso. "
     "Attivalo in Impostazioni, Posta, Inoltro e IMAP, con l\u2019interruttore \u201cConsenti a dispositivi e app di "
     "usare IMAP\u201d, poi salva. Un account aziendale Microsoft 365 qui non ha bisogno di nulla."},
    {"es", "Comprobando el buz\u00f3n", "Conectado", "El inicio de sesi\u00f3n no se complet\u00f3",
     "Inicio de sesi\u00f3n cancelado", "Mensaje del proveedor", "Intentar de nuevo", "Cerrar", "Volver a Vellumbox",
     "Una cosa m\u00e1s, para un buz\u00f3n gratuito de Outlook.com", "Abrir el ajuste", "Instrucciones de Microsoft",
     "El inicio de sesi\u00f3n funcion\u00f3. Vellumbox est\u00e1 preguntando al servidor si entrega el buz\u00f3n: "
     "un momento.",
     "Vellumbox tiene el buz\u00f3n y puede recopilar de \u00e9l.",
     "No se conect\u00f3 ni se modific\u00f3 nada. Puede intentarlo de nuevo o cerrar esta pesta\u00f1a.",
     "Puede cerrar esta pesta\u00f1a y volver a Vellumbox.", "Vellumbox est\u00e1 delante. Puede cerrar esta pesta\u00f1a.",
     "IMAP viene desactivado de f\u00e1brica, y el buz\u00f3n funciona perfectamente en el navegador sin \u00e9l. "
     "Act\u00edvelo en Configuraci\u00f3n, Correo, Reenv\u00edo e IMAP, con el interruptor \u00abPermitir que los "
     "dispositivos y las aplicaciones usen IMAP\u00bb, y guarde. Una cuenta profesional de Microsoft 365 no necesita "
     "nada aqu\u00ed."},
}};

// Compares the key exactly, without lowercasing or cutting off a region: "de" finds German, while
// "de-CH" or "DE" falls through to the first entry. Callers therefore pass a code that went
// through language().
const Vocabulary& vocabulary(std::string_view language) {
  for (const auto& v : kVocabulary)
    if (v.key == language) return v;
  // The fallback is whatever stands first in the table, so English has to stay there to agree with
  // the "en" that language() answers when nothing matches.
  return kVocabulary[0];
}

// Used twice: placed inline in the page and handed out by logoSVG() for the "/logo.svg" icon link.
// The xmlns attribute is needed for the second use, where the drawing is a document of its own.
constexpr std::string_view kLogo =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1024 1024" role="img" aria-label="Vellumbox">)"
    R"(<rect x="64" y="64" width="896" height="896" rx="200" fill="#0f6b70"/>)"
    R"(<path d="M232 336h560v400a40 40 0 0 1-40 40H272a40 40 0 0 1-40-40z" fill="#f4f5f7"/>)"
    R"(<path d="M232 336l280 216 280-216" fill="none" stroke="#0f6b70" stroke-width="48" stroke-linejoin="round"/>)"
    R"(<rect x="192" y="248" width="640" height="104" rx="28" fill="#3aa8ac"/>)"
    R"(</svg>)";

// Colours are named once as variables, and the dark scheme replaces only their values, so a new
// rule should use the variables to work in both. The class names are used by html() and by the
// script, which builds further boxes and buttons after loading; renaming one means changing all
// three. `.said` may break a line anywhere because it holds provider text that can contain very
// long words.
constexpr std::string_view kStyle = R"(:root{--ground:#f4f5f7;--card:#ffffff;--ink:#16202e;--quiet:#5d6b7d;--edge:#dfe3e9;--accent:#0f6b70;--on-accent:#ffffff;--said:#f6f7f9;color-scheme:light dark}
@media (prefers-color-scheme: dark){:root{--ground:#131a24;--card:#1a2432;--ink:#e8ecf1;--quiet:#97a3b3;--edge:#2a3648;--accent:#3aa8ac;--on-accent:#08131b;--said:#141d29}}
*{box-sizing:border-box}
body{margin:0;min-height:100vh;display:flex;align-items:center;justify-content:center;padding:2rem;background:var(--ground);color:var(--ink);font:15px/1.55 system-ui,-apple-system,"Segoe UI",sans-serif}
main{max-width:30rem;width:100%;padding:2.5rem 2rem;background:var(--card);border:1px solid var(--edge);border-radius:14px;text-align:center;box-shadow:0 1px 2px rgba(0,0,0,.06),0 8px 28px rgba(0,0,0,.08)}
.logo{display:block;width:68px;height:68px;margin:0 auto 1.25rem}
.logo svg{width:68px;height:68px}
h1{font-size:1.3rem;font-weight:600;margin:0 0 .5rem}
p{color:var(--quiet);margin:.5rem 0}
.said{margin-top:1.25rem;padding:.75rem 1rem;background:var(--said);border:1px solid var(--edge);border-radius:8px;text-align:left;font-size:13px;overflow-wrap:anywhere;color:var(--ink)}
.said.note{border-color:color-mix(in srgb,var(--accent) 45%,var(--edge))}
.label{display:block;font-size:11px;text-transform:uppercase;font-weight:600;color:var(--ink);margin-bottom:.25rem}
.buttons{display:flex;flex-wrap:wrap;gap:.6rem;justify-content:center;margin-top:1.75rem}
.button{flex:1;padding:.55rem 1rem;border-radius:8px;border:1px solid var(--edge);background:none;color:var(--ink);font-weight:500;text-decoration:none}
.button:hover{border-color:var(--quiet)}
.button.primary{background:var(--accent);border-color:var(--accent);color:var(--on-accent)}
.button.primary:hover{filter:brightness(1.08)}
.button:focus-visible{outline:2px solid var(--accent);outline-offset:2px}
footer{margin-top:1.5rem;font-size:12px;color:var(--quiet)}
)";

// Polls "/status" and paints the outcome; every text goes in as text, never as markup.
constexpr std::string_view kScript = R"(<script>
(function(){
  var asks = 0, focus = "vellumbox://focus";
  var main = document.querySelector("main"), footer = document.querySelector("footer");
  function el(tag, cls, text){ var e = document.createElement(tag); if (cls) e.className = cls; if (text !== undefined) e.textContent = text; return e; }
  function link(cls, text, href, newTab){ var a = el("a", cls, text); a.href = href; if (newTab){ a.target = "_blank"; a.rel = "noopener noreferrer"; } return a; }
  function paint(s){
    var h = document.querySelector("h1"), p = document.querySelector("main > p");
    if (s.state === "connected") {
      h.textContent = s.connected; p.textContent = s.detail || s.connectedBody;
      var row = el("div", "buttons"), back = link("button primary", s.back, focus, false);
      back.addEventListener("click", function(ev){
        ev.preventDefault();
        fetch("/focus", {cache: "no-store"}).catch(function(){});
        row.replaceWith(el("p", "cap", s.closeTab));
        setTimeout(function(){ if (document.hasFocus()) window.location.href = focus; }, 900);
      });
      row.appendChild(back); main.insertBefore(row, footer);
    } else {
      h.textContent = s.failed; p.textContent = s.detail || s.failedBody;
      main.insertBefore(el("p", "said note", s.failedBody), footer);
      var buttons = el("div", "buttons");
      buttons.appendChild(link("button", s.article, s.helpURL, true));
      buttons.appendChild(link("button primary", s.direct, s.settingsURL, true));
      main.insertBefore(buttons, footer);
    }
  }
  function ask(){
    if (asks >= 150) return;
    asks += 1;
    fetch("/status", {cache: "no-store"}).then(function(r){ return r.json(); }).then(function(s){
      if (s.state === "checking") setTimeout(ask, 700); else paint(s);
    }).catch(function(){ setTimeout(ask, 1500); });
  }
  ask();
})();
</script>
)";

}  // namespace

// The first tag whose language has a vocabulary wins, so the order of preference counts: {"pt-BR",
// "de_CH"} gives "de", because "pt" has no entry. An empty list gives "en".
std::string language(const std::vector<std::string>& preferredTags) {
  for (const std::string& tag : preferredTags) {
    // Keeps what stands before the first hyphen or underscore, so both "fr-CA" and "fr_FR" become
    // "fr". Without a separator the search yields npos and substr keeps the whole tag.
    std::string code = unicode::asciiLowercased(tag.substr(0, tag.find_first_of("-_")));
    for (const auto& v : kVocabulary)
      if (v.key == code) return code;
  }
  return "en";
}

// Collects the tags from LANGUAGE first and then from the locale variables, most specific first.
// Every variable that is set contributes, not just the first, so with LC_ALL=pt_BR and LANG=de_CH
// the later one still lets language() choose German. Duplicates may occur and do no harm, since
// the first match ends the search.
std::vector<std::string> preferredLanguages() {
  std::vector<std::string> tags;
  auto add = [&](std::string_view value) {
    // Cuts off the encoding and the modifier: "de_CH.UTF-8" becomes "de_CH". "C.UTF-8" becomes "C"
    // and is dropped with "POSIX", as neither names a language; empty list entries are dropped as
    // well.
    std::string tag(value.substr(0, value.find_first_of(".@")));
    if (!tag.empty() && tag != "C" && tag != "POSIX") tags.push_back(tag);
  };
  if (const char* list = std::getenv("LANGUAGE")) {
    std::string_view rest = list;
    while (!rest.empty()) {
      std::size_t colon = rest.find(':');
      add(rest.substr(0, colon));
      // Must come before remove_prefix: npos + 1 wraps around to 0, so nothing would be removed
      // and the loop would never end on the last entry. For "de:fr" the first round adds "de" and
      // the second adds "fr" and stops here.
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(name); value && *value) add(value);
  return tags;
}

// html() sends each text that can vary through this, including the values it puts inside quoted
// attributes such as the retry link. Only the constant style, logo and script go in as they are.
std::string escape(std::string_view text) { return HTMLText::escape(text, HTMLText::Apostrophe::escaped); }

std::string escapeJSONString(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '<': out += "\\u003c"; break;
      case '>': out += "\\u003e"; break;
      case '&': out += "\\u0026"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += buffer;
        } else {
          out += c;
        }
    }
  }
  return out;
}

// Answers the script's poll. "checking" makes it ask again, "connected" paints the success texts,
// and any other state paints the IMAP note with its two links. An empty `detail` is falsy in the
// script, which then shows the standard body for that result instead.
std::string statusJSON(std::string_view state, std::string_view detail, std::string_view language) {
  const Vocabulary& v = vocabulary(language);
  // The texts for both results are sent whatever the state is, and the script picks. The names on
  // the left are read there as s.back, s.failedBody and so on, so a renamed member shows up only
  // in the browser. They are written without escaping and must stay plain literals.
  const std::pair<std::string_view, std::string_view> members[] = {
      {"state", state},
      {"detail", detail},
      {"connected", v.connected},
      {"connectedBody", v.connectedBody},
      {"back", v.backToApp},
      {"closeTab", v.closeTab},
      {"failed", v.imapTitle},
      {"failedBody", v.imapNote},
      {"direct", v.imapDirect},
      {"article", v.imapLink},
      {"settingsURL", IMAPDiagnostics::outlookIMAPSettings},
      {"helpURL", IMAPDiagnostics::outlookIMAPHelp},
  };
  std::string out = "{";
  for (const auto& [key, value] : members) {
    // Longer than the opening brace means a member was already written, so the comma goes between
    // members and not before the first.
    if (out.size() > 1) out += ',';
    out += '"';
    out += key;
    out += "\":\"";
    out += escapeJSONString(value);
    out += '"';
  }
  return out + "}";
}

// The view points to a constant with static lifetime and may be kept for as long as the program
// runs.
std::string_view logoSVG() { return kLogo; }

// Puts the whole page together as one string. Without `retryURL` the page has no buttons at all,
// neither for trying again nor for closing. An unknown `language` gives the English page.
std::string html(const Outcome& outcome, const std::optional<std::string>& retryURL, std::string_view language) {
  const Vocabulary& v = vocabulary(language);
  std::string_view heading, paragraph;
  // There is no case for a connected mailbox: that result reaches the user through the page for
  // `checking`, which the script rewrites. A new kind needs a case here, or its heading and
  // paragraph stay empty.
  switch (outcome.kind) {
    case OutcomeKind::checking: heading = v.checking; paragraph = v.checkingBody; break;
    case OutcomeKind::refused: heading = v.refused; paragraph = v.refusedBody; break;
    case OutcomeKind::closed: heading = v.closed; paragraph = v.closedBody; break;
  }
  // The lang attribute comes from the vocabulary found, not from the argument, so it names the
  // language of the text even after the fallback to English.
  std::string page = "<!doctype html>\n<html lang=\"" + escape(v.key) + "\">\n<head>\n<meta charset=\"utf-8\">\n";
  page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>Vellumbox</title>\n";
  page += "<link rel=\"icon\" href=\"/logo.svg\" type=\"image/svg+xml\">\n<style>\n";
  page += kStyle;
  page += "</style>\n</head>\n<body>\n<main>\n<div class=\"logo\">";
  page += kLogo;
  // The script looks up "h1" and the first "main > p" to repaint them, so this heading and
  // paragraph must exist and the paragraph must stay a direct child of main, ahead of any other.
  page += "</div>\n<h1>" + escape(heading) + "</h1>\n<p>" + escape(paragraph) + "</p>\n";
  // The provider's message appears only on a refusal and only when it has text, so no empty box is
  // drawn. A detail given with another kind is ignored.
  if (outcome.kind == OutcomeKind::refused && outcome.detail && !outcome.detail->empty())
    page += "<p class=\"said\"><span class=\"label\">" + escape(v.provider) + "</span>" + escape(*outcome.detail) +
            "</p>\n";
  if (retryURL) {
    page += "<div class=\"buttons\"><a class=\"button\" href=\"/close\">" + escape(v.close) +
            "</a><a class=\"button primary\" href=\"" + escape(*retryURL) + "\">" + escape(v.again) + "</a></div>\n";
  }
  // The script inserts its boxes and buttons before this footer with main.insertBefore, which
  // works only while the footer is a direct child of main.
  page += "<footer>Vellumbox</footer>\n</main>\n";
  // Comes after main because the script runs as soon as it is parsed and looks up its elements at
  // once; earlier in the page they would not exist yet. It asks at most 150 times, waiting 0.7
  // seconds after each "checking" reply, so with instant replies it polls for about 105 seconds
  // and then leaves the page as it is.
  if (outcome.kind == OutcomeKind::checking) page += kScript;
  page += "</body>\n</html>\n";
  return page;
}

}  // namespace vb::SignInPage
