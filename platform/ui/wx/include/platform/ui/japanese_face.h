#pragma once
// The one choice of the installed face that shows a stored face ("ＭＳ Ｐゴシック", "ＭＳ ゴシック",
// "ＭＳ 明朝", "ＭＳ Ｐ明朝" and the like). The windows were laid out for the Windows Japanese faces
// at a 12-pixel em: a line of about 13 pixels, half-width characters 6 pixels, the P faces with
// proportional kana (a line of kana and kanji well short of 12 pixels a character), the others a
// fixed 12-pixel cell. Among the Japanese faces Debian ships, the installed one that measures
// closest to that is chosen, measured on this machine with the toolkit that draws it.
//
// Measured with wx 3.2 / Pango at 9 points (12 px), line height and the width of
// "立会日数を入れ、ＯＫを左クリックしてください" (22 characters):
//   IPAPGothic, TakaoPGothic 13 px, 225 px   Ume P Gothic 13 px, 227 px   BIZ UDPGothic 13, 242
//   IPAGothic, TakaoGothic, VL Gothic, Ume Gothic, BIZ UDGothic 13 px, 264 px (fixed cells)
//   VL PGothic, IPAexGothic 13 px, 264 px (kana not proportional)
//   Noto Sans CJK JP 18 px, 264 px   MigMix 1P 17 px, 264 px   UmePlus P Gothic 15 px, 264 px
//   IPAPMincho, TakaoPMincho 13 px, 225 px   IPAMincho, TakaoMincho 13 px, 264 px
// so the setup installs fonts-ipafont-gothic and fonts-ipafont-mincho.
#include <wx/string.h>

namespace platform::ui {

// The installed face for a stored one: itself when installed, else the measured choice for its
// kind (proportional or fixed, Gothic or Mincho); empty when no Japanese face is installed.
// Measured once per kind; call on the UI thread.
wxString installed_face(const wxString& stored_face);

// Makes the toolkit's native controls (labels, buttons, edits, lists, menus, tabs, status bars)
// show the face chosen for "ＭＳ Ｐゴシック" at the 12 pixels the windows were laid out for,
// as the views' own text does, instead of the desktop's default face. Every program gets it
// from App::OnInit, before it makes any font or window; call on the UI thread.
void use_chosen_face_for_controls();

} // namespace platform::ui
