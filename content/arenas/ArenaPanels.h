#pragma once
// Layouts of the panels the arenas share, under the main canvas and hidden: the booster panel, the
// revive panel, and the pieces of an arena's entry and result panels (a mode's builder adds its own texts
// and registers the panels with the interface registry).
class ArenaEntryPanel;
class ArenaResultPanel;
class RectTransform;
class UIBooster;
class UIController;
class UIRevive;

namespace ArenaPanels {

// A full-screen dimmed panel with a card in the middle; returns the card. The panel is the card's parent.
RectTransform* Card(const char* name, RectTransform* canvasRoot);

// The booster panel: three advert boosters and a no-thanks button.
UIBooster* BuildBooster(RectTransform* canvasRoot);
// The revive panel: countdown ring and text, revive and no-thanks buttons.
UIRevive* BuildRevive(RectTransform* canvasRoot);
// The one booster panel of the canvas, built on the first call and registered as the controller's uIBooster.
UIBooster* SharedBooster(RectTransform* canvasRoot, UIController& ui);
// The one revive panel of the canvas ("UIRevive"), built on the first call; the arenas with a revive
// each link it.
UIRevive* SharedRevive(RectTransform* canvasRoot);
// Fight and close buttons and, with maps > 1, one toggle per map on `card`, linked into `panel`.
void BuildEntry(ArenaEntryPanel& panel, RectTransform* card, int maps);
// Money and experience texts, the advert and no-thanks buttons on `card`, linked into `panel`; the advert
// button names the panel's adMultiplier, so set it first.
void BuildResult(ArenaResultPanel& panel, RectTransform* card);

}  // namespace ArenaPanels
