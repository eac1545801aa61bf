#pragma once
// The marks of the hero's three stats and of a rewarded advert, shared by the training panels and the
// arena panels: "IconAttack" (a fist), "IconMagic" (a spark), "IconHealth" (a heart), "IconAdvert" (a
// play triangle on a small screen).
namespace StatIcons {

// Registers the four pictures; registering again changes nothing.
void Register();

}  // namespace StatIcons
