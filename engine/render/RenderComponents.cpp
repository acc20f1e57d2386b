/*
 * Ties each data name to a SpriteRenderer member through a chained call, so the string is what
 * scene data must spell; members outside the chain are set from code.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/Registry.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Add<SpriteRenderer>("SpriteRenderer")
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("size", &SpriteRenderer::size)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder)
        .Field("visible", &SpriteRenderer::visible);
}

}  // namespace engine
