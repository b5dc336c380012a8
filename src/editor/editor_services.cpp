/*
 * Holds one file-local slot: Editor() reads the services from it, InstallEditorServices passes new
 * ones to it.
 */
#include "editor/editor_services.h"

#include "playback/services/service_slot.h"

namespace zv {

namespace {
ServiceSlot<EditorServices> slot;
}  // namespace

EditorServices& Editor() { return slot.get(); }

EditorServices* InstallEditorServices(EditorServices* services) { return slot.install(services); }

}  // namespace zv
