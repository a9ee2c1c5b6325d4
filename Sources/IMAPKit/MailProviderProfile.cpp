#include "IMAPKit/MailProviderProfile.h"

#include "Foundation/Unicode.h"

namespace vb {

std::vector<std::string_view> nonEmptyPieces(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

std::string MailProviderProfile::username(std::string_view address) const {
  if (!usernameIsLocalPart) return std::string(address);
  auto pieces = nonEmptyPieces(address, '@');
  return pieces.empty() ? std::string(address) : std::string(pieces.front());
}

const std::vector<MailProviderProfile>& MailProviderProfile::known() {
  static const std::vector<MailProviderProfile> profiles{
      {"iCloud", {"icloud.com", "me.com", "mac.com"}, "imap.mail.me.com", 993, Access::appPassword,
       "https://appleid.apple.com/", "https://support.apple.com/en-us/102654", true},
      {"Gmail", {"gmail.com", "googlemail.com"}, "imap.gmail.com", 993, Access::appPassword,
       "https://myaccount.google.com/apppasswords", "https://support.google.com/mail/answer/185833", false},
      {"Yahoo", {"yahoo.com", "ymail.com", "yahoo.co.uk", "yahoo.de", "yahoo.fr"}, "imap.mail.yahoo.com", 993,
       Access::appPassword, "https://login.yahoo.com/account/security", "https://help.yahoo.com/kb/SLN15241.html",
       false},
      {"Bluewin", {"bluewin.ch"}, "imaps.bluewin.ch", 993, Access::password, std::nullopt,
       "https://www.swisscom.ch/de/privatkunden/hilfe/e-mail/einrichten.html", false},
      {"Infomaniak", {"ik.me", "etik.com", "ikmail.com", "infomaniak.com"}, "mail.infomaniak.com", 993,
       Access::appPassword, "https://manager.infomaniak.com/",
       "https://www.infomaniak.com/en/support/faq/468/understanding-messaging-ports-and-protocols", false},
      {"Proton Mail", {"proton.me", "protonmail.com", "protonmail.ch", "pm.me"}, "", 0, Access::localBridge,
       std::nullopt, "https://proton.me/support/imap-smtp-and-pop3-setup", false},
  };
  return profiles;
}

std::optional<MailProviderProfile> MailProviderProfile::matching(std::string_view address) {
  auto pieces = nonEmptyPieces(address, '@');
  if (pieces.empty()) return std::nullopt;
  std::string domain = unicode::lowercased(pieces.back());
  for (const auto& profile : known())
    for (const auto& d : profile.domains)
      if (d == domain) return profile;
  return std::nullopt;
}

}  // namespace vb
