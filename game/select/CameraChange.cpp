// The stage camera cycler's timed steps and its keyboard steps.
#include "game/select/CameraChange.h"

#include "engine/input/Input.h"

// Steps through the cameras in stageCamera, hiding the last one shown before activating the next.
// A coroutine begun in Start does this on a timer, and ChangeCamera sets bClear, which lets Update
// react to keys. Both routes use ShowCamera and share index and lastCamera, so a step by hand
// stops the coroutine first.
void CameraChange::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, characterLoad);
    MARVASK_FIELD(v, stageCamera);
    MARVASK_FIELD(v, stage);
    MARVASK_FIELD(v, image);
    MARVASK_FIELD(v, lastCamera);
    MARVASK_FIELD(v, bClear);
    MARVASK_FIELD(v, index);
}

void CameraChange::Methods(engine::MethodTable& t) {
    t.Add("ChangeCamera", &CameraChange::ChangeCamera);
}

void CameraChange::Start() {
    ws = 3.0f;
    // ICycle waits ws seconds before it reads index, so setting index afterwards is in time.
    cycle = StartCoroutine(ICycle());
    index = 0;
}

void CameraChange::ShowCamera(int next) {
    if (lastCamera) lastCamera->SetActive(false);
    if (stageCamera.empty()) return;
    const int n = static_cast<int>(stageCamera.size());
    // Wraps negative steps too: with 4 cameras, -1 gives (-1 + 4) % 4 = 3 and 4 gives 0.
    index = ((next % n) + n) % n;
    if (engine::Camera* cam = stageCamera[index].get()) {
        cam->gameObject()->SetActive(true);
        lastCamera = cam->gameObject();
    }
}

engine::Coroutine CameraChange::ICycle() {
    while (true) {
        co_await engine::WaitForSeconds(ws);
        if (image) image->SetActive(true);
        co_await engine::WaitForSeconds(1.0f);
        ShowCamera(index + 1);
        if (image) image->SetActive(false);
    }
}

void CameraChange::ChangeCamera() {
    bClear = true;
    if (stage) stage->SetActive(true);
    index = 0;
    if (!stageCamera.empty() && stageCamera[0]) {
        stageCamera[0]->gameObject()->SetActive(true);
        lastCamera = stageCamera[0]->gameObject();
    }
}

void CameraChange::Update() {
    if (!bClear) return;
    const bool previous = engine::Input::GetKeyDown(engine::KeyCode::Q);
    const bool next = engine::Input::GetKeyDown(engine::KeyCode::W);
    if (previous || next) {
        StopCoroutine(cycle);
        // The cycle may have been stopped while the image covered the view, and then nothing else
        // would hide it.
        if (image) image->SetActive(false);
        ShowCamera(previous ? index - 1 : index + 1);
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::E)) {
        // Without this, a second press of E would leave two cycles running.
        StopCoroutine(cycle);
        cycle = StartCoroutine(ICycle());
    }
}
