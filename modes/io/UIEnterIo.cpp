/*
 * Keeps the carousel, the map name and the row of toggles of the io entry panel in step. Awake
 * binds listeners in both directions: a page change updates the name and the toggle, and a toggle
 * moves the carousel. Page, toggle and name share one index, so their orders must match.
 */
#include "modes/io/UIEnterIo.h"

#include "platform/runtime/Transform.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

UIEnterIo::UIEnterIo() {
    mode = CurrentMiniGame::IO;
    nameMap = {"工厂", "海船", "草原"};
}

void UIEnterIo::Awake() {
    ArenaEntryPanel::Awake();
    Ref<UIEnterIo> self(this);
    // The two listeners call each other, and each acts only if the other side differs; that ends
    // the loop. A toggle switched on for page 2 finds targetPage already 2 and starts no new
    // glide.
    if (scrollSnap)
        scrollSnap->onPageChange.AddListener([self](int) {
            if (!self) return;
            self->ChangeMap();
            if (!self->toggleGroup) return;
            // The page it glides to: passing another on the way must not choose that one.
            const int page = self->scrollSnap->targetPage();
            Transform* row = self->toggleGroup->transform();
            if (page < 0 || page >= static_cast<int>(row->childCount())) return;
            if (auto* toggle = row->GetChild(page)->GetComponent<Toggle>(); toggle && !toggle->isOn())
                toggle->SetIsOn(true);
        });
    if (toggleGroup) {
        Transform* row = toggleGroup->transform();
        for (int k = 0; k < static_cast<int>(row->childCount()); ++k)
            if (auto* toggle = row->GetChild(k)->GetComponent<Toggle>())
                toggle->onValueChanged.AddListener([self, k](bool on) {
                    // A toggle that goes off also fires this event, so only the one going on may
                    // move the carousel.
                    if (self && on && self->scrollSnap && self->scrollSnap->targetPage() != k)
                        self->scrollSnap->GoToScreen(k);
                });
    }
}

void UIEnterIo::OnEnable() {
    // The first name is set once; later showings keep the text of the page last chosen.
    if (shownOnce || !txtNameMap || nameMap.empty()) return;
    shownOnce = true;
    txtNameMap->text = nameMap[0];
}

void UIEnterIo::ChangeMap() {
    if (!scrollSnap || !txtNameMap) return;
    // This reads the page now reached, while the toggles follow the page being glided to.
    const int page = scrollSnap->CurrentPage();
    if (page >= 0 && page < static_cast<int>(nameMap.size()))
        txtNameMap->text = nameMap[static_cast<size_t>(page)];
}

// An id outside the name list gives an empty string.
std::string UIEnterIo::MapName(int id) const {
    return id >= 0 && id < static_cast<int>(nameMap.size()) ? nameMap[static_cast<size_t>(id)]
                                                            : std::string();
}
