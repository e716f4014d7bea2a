/*
 * The update runs in a fixed order: the button acts on the object prompted by an earlier update,
 * then the search picks the current one, and the prompt is rewritten only when that object
 * changes. The object reference and its component reference are set together and cleared together
 * by forget, which also hides the prompt.
 */
#include "player/InteractionManager.h"

#include "engine/core/text_format.h"
#include "engine/input/touch_controls.h"
#include "engine/ui/text.h"

using namespace engine;

ENGINE_DEFINE_FIELDS(InteractionManager, _currentInteractbleObject, _currentInteractble, prompText, items,
                     _distanceFromItem)

void InteractionManager::start() {
    if (prompText) prompText->gameObject().setActive(false);
    items = GameObject::findGameObjectsWithTag("Item");
}

void InteractionManager::update() {
    OnInteractable_Input();
    Transform* closest = Closet();
    if (!closest) {
        forget();
        return;
    }
    GameObject& object = closest->gameObject();
    // An interaction empties this reference through forget, so an object that is still in reach
    // fails this test and is prompted again in the same update.
    if (_currentInteractbleObject == &object) return;
    _currentInteractbleObject = Ref<GameObject>(&object);
    _currentInteractble = object.getComponent<IInteractble>();
    SetPrompText();
}

void InteractionManager::OnInteractable_Input() {
    if (!TouchControls::getButtonDown("Pickup") || !_currentInteractble) return;
    _currentInteractble->OnInteract();
    forget();
}

Transform* InteractionManager::Closet() {
    Transform* found = nullptr;
    const Vector3 here = transform().position();
    for (const Ref<GameObject>& item : items) {
        if (!item || !item->getComponent<IInteractble>()) continue;
        // No best distance is kept, so a later match replaces an earlier one: with items 0.4 and
        // 1.2 units away in list order and a reach of 1.3, the one at 1.2 is returned.
        if (Vector3::distance(item->transform().position(), here) <= _distanceFromItem) found = &item->transform();
    }
    return found;
}

void InteractionManager::SetPrompText() {
    if (!prompText || !_currentInteractble) return;
    prompText->text = formatText("<b>[E]</b> {0}", {_currentInteractble->GetInteractPromp()});
    prompText->gameObject().setActive(true);
}

void InteractionManager::forget() {
    _currentInteractbleObject = {};
    _currentInteractble = {};
    if (prompText) prompText->gameObject().setActive(false);
}
