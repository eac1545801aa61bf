/*
 * Each hook appends "name.Hook" to a journal that the component borrows and does not own. The
 * journal must outlive the world, because teardown still writes OnDisable and OnDestroy.
 */
#pragma once
// A component that writes every hook it receives to a shared journal, so tests can compare orders.
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/World.h"

using Journal = std::vector<std::string>;

class Recorder : public Component {
public:
    explicit Recorder(Journal* journal, std::string label = "") : log(journal), id(std::move(label)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override {
        // Per-frame hooks are noted only on request, which keeps journals short when a test steps
        // many frames.
        if (recordFrames) Note("FixedUpdate");
    }
    void Update() override {
        if (recordFrames) Note("Update");
        // Runs after the note and regardless of recordFrames, so a test can act in mid-frame
        // without journal entries.
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        if (recordFrames) Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    // A non-empty label replaces the object's name, which tells apart two recorders on one object.
    void Note(const std::string& what) { log->push_back((id.empty() ? name() : id) + "." + what); }

    Journal* log;
    std::string id;
    bool recordFrames = false;
    std::function<void()> onUpdate;
};
