#pragma once
// What the version dialog shows.

#include <filesystem>
#include <string>

namespace nuvelo {

// What frmAbout shows; made afresh at every opening.
struct AboutTexts {
  std::u32string caption;    // window caption
  std::u32string title;      // lblTitle
  std::u32string userName;   // lblID
  std::u32string rights;     // lblSetumei
  std::u32string web;        // lblHP
  std::u32string mail;       // lblMail
  std::u32string copyright;  // lblC
};

// NAME of the settings file as a 12-character field, trimmed; empty when missing.
std::u32string aboutUserName(const std::filesystem::path& folder);

// Reads NAME now, so a name saved since the last opening shows.
AboutTexts aboutTexts(const std::filesystem::path& folder);

}  // namespace nuvelo
