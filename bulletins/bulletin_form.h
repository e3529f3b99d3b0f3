// The two forms in which every bulletin is written: the ANSI form, with
// colours and cursor movements, and the plain form, which puts the same
// text in the same columns with blanks.
#ifndef KESTREL_BULLETINS_BULLETIN_FORM_H_
#define KESTREL_BULLETINS_BULLETIN_FORM_H_

namespace kestrel {

enum class BulletinForm { kAnsi, kPlain };

// Both forms, in the order in which a bulletin's are written.
inline constexpr BulletinForm kBulletinForms[] = {BulletinForm::kAnsi, BulletinForm::kPlain};

}  // namespace kestrel

#endif
