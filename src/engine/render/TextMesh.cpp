/*
 * Enters each text in one shared list when it is enabled and removes it when disabled, so drawing
 * needs no scene search.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/EnabledComponents.h"

namespace fp {

namespace {
EnabledComponents<TextMesh>& EnabledMeshes() {
    static EnabledComponents<TextMesh> meshes;
    return meshes;
}
} // namespace

const std::vector<Handle<TextMesh>>& TextMesh::EnabledTexts() { return EnabledMeshes().Live(); }
void TextMesh::OnEnable() { EnabledMeshes().Add(*this); }
void TextMesh::OnDisable() { EnabledMeshes().Remove(*this); }

} // namespace fp
