#pragma once
// ﾍﾙﾌﾟ → ﾊﾞｰｼﾞｮﾝ情報: the version dialog frmAbout and the texts it shows.

#include <filesystem>
#include <string>

#include "ledger/diary.h"

namespace nuvelo {

inline constexpr int kVersionMajor = 3;
inline constexpr int kVersionMinor = 1;
inline constexpr int kVersionRevision = 0;

// ﾍﾙﾌﾟ → ﾊﾞｰｼﾞｮﾝ情報: the version dialog, modal.
void Versionmenu_Click(Diary& diary);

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
std::u32string aboutUserName(const std::filesystem::path& appFolder);

// Reads NAME now, so a name saved since the last opening shows.
AboutTexts aboutTexts(const std::filesystem::path& appFolder);

}  // namespace nuvelo
