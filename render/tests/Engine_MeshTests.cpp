// Mesh building, copying and the renderer calls of binding and drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/Engine_Mesh.h"
#include "render/Renderer_RecordingRenderer.h"

namespace {

using Engine::Mesh;
using Renderer::RecordingRenderer;

// One part covering indices 0 to 2, the last included. Normals, colours and texture coordinates
// stay empty, so a test sees null for them unless it adds some.
Core::SmartPointer<Mesh> Triangle() {
    Core::SmartPointer<Mesh> mesh(LUD_NEW Mesh());
    mesh->AddPart({0, 2, -1, false});
    mesh->AddPosition({0, 0, 0});
    mesh->AddPosition({1, 0, 0});
    mesh->AddPosition({0, 1, 0});
    for (uint32_t i = 0; i < 3; ++i) mesh->AddIndex(i);
    return mesh;
}

TEST(MeshTest, BindArraysCallsInOrderAndNullsMissingArrays) {
    Core::SmartPointer<RecordingRenderer> renderer(LUD_NEW RecordingRenderer());
    auto mesh = Triangle();
    mesh->AddTexCoord({0.5f, 0.5f});
    mesh->SetPrimitiveType(Renderer::kTriangleFan);
    mesh->BindArrays(renderer);
    // The order matters below: the checks pick calls by position, 0 for positions, 2 for normals,
    // 3 for colours, 5 for texture coordinates and 6 for the primitive type.
    const std::vector<std::string> expected = {"SetVertexArray",         "SetIndexArray32",  "SetNormalArray",
                                               "SetColorArray",          "SetSecondaryColorArray",
                                               "SetTexCoordArray",       "SetPrimitiveType"};
    EXPECT_EQ(renderer->GetCallNames(), expected);
    const auto& calls = renderer->GetCalls();
    // Comparing addresses shows that the renderer is handed the mesh's own array, not a copy.
    EXPECT_EQ(calls[0].pointer, mesh->GetPositions().data());
    EXPECT_EQ(calls[2].pointer, nullptr);
    EXPECT_EQ(calls[3].pointer, nullptr);
    EXPECT_EQ(calls[5].pointer, mesh->GetTexCoords().data());
    EXPECT_EQ(calls[6].args[0], Renderer::kTriangleFan);

    renderer->ClearCalls();
    mesh->DrawPart(renderer, 0);
    ASSERT_EQ(renderer->GetCallNames(), std::vector<std::string>{"DrawRange"});
    // DrawRange gets the first and last index of the part, not a count: three indices give {0, 2}.
    EXPECT_EQ(renderer->GetCalls()[0].args, (std::vector<double>{0, 2}));
    EXPECT_EQ(renderer->GetDrawCount(), 1);

    renderer->ClearCalls();
    mesh->UnbindArrays(renderer);
    // One call fewer than binding made, and each passes null.
    EXPECT_EQ(renderer->GetCalls().size(), 6u);
    for (const auto& call : renderer->GetCalls()) EXPECT_EQ(call.pointer, nullptr) << call.name;
}

TEST(MeshTest, AlternativeArraysWinAndEmptyMeshSkipsVertexAndIndexArrays) {
    Core::SmartPointer<RecordingRenderer> renderer(LUD_NEW RecordingRenderer());
    auto mesh = Triangle();
    // Both the ordinary and the alternative arrays hold data here, so the addresses checked below
    // show which one is preferred.
    mesh->AlternativePositions().push_back({5, 5, 5});
    mesh->Normals().push_back({0, 0, 1});
    mesh->AlternativeNormals().push_back({0, 1, 0});
    mesh->BindArrays(renderer);
    EXPECT_EQ(renderer->FindLast("SetVertexArray")->pointer, mesh->AlternativePositions().data());
    EXPECT_EQ(renderer->FindLast("SetNormalArray")->pointer, mesh->AlternativeNormals().data());

    renderer->ClearCalls();
    // With neither positions nor indices those two calls are left out, while the primitive type is
    // still set.
    Mesh empty;
    empty.BindArrays(renderer);
    EXPECT_EQ(renderer->CountCalls("SetVertexArray"), 0);
    EXPECT_EQ(renderer->CountCalls("SetIndexArray32"), 0);
    EXPECT_EQ(renderer->CountCalls("SetPrimitiveType"), 1);
}

TEST(MeshTest, ClearKeepsPrimitiveTypeAndBuffers) {
    auto mesh = Triangle();
    // An index buffer serves as the vertex buffer, since only its identity is compared.
    Core::SmartPointer<Renderer::IBuffer> buffer(LUD_NEW Renderer::ClientIndexBuffer(std::vector<uint32_t>{0, 1, 2}));
    mesh->SetVertexBuffer(buffer);
    mesh->SetPrimitiveType(Renderer::kLines);
    mesh->AddEffect(Core::SmartPointer<Core::Object>(LUD_NEW Core::Object()));
    mesh->Clear();
    EXPECT_EQ(mesh->GetPartCount(), 0);
    EXPECT_TRUE(mesh->GetPositions().empty());
    EXPECT_TRUE(mesh->GetIndices().empty());
    EXPECT_TRUE(mesh->GetEffects().empty());
    // Lines were set beforehand, so a Clear that put back another primitive type would show here.
    EXPECT_EQ(mesh->GetPrimitiveType(), Renderer::kLines);
    EXPECT_EQ(mesh->GetVertexBuffer().Get(), buffer.Get());
}

TEST(MeshTest, CopyClonesEffectsAndSharesBuffers) {
    auto mesh = Triangle();
    Core::SmartPointer<Renderer::IBuffer> vertices(LUD_NEW Renderer::ClientIndexBuffer(std::vector<uint32_t>{0}));
    Core::SmartPointer<Renderer::IBuffer> indices(LUD_NEW Renderer::ClientIndexBuffer(std::vector<uint16_t>{0}));
    mesh->SetVertexBuffer(vertices);
    mesh->SetIndexBuffer(indices);
    mesh->AddEffect(Core::SmartPointer<Core::Object>(LUD_NEW Core::Object()));
    mesh->AddEffect(Core::SmartPointer<Core::Object>(LUD_NEW Core::Object()));
    // Taken after the mesh has its own reference, so the one added below can only be the copy's.
    const int verticesBefore = vertices->GetReferenceCount();

    Core::SmartPointer<Mesh> copy(mesh->Clone());
    ASSERT_EQ(copy->GetEffects().size(), 2u);
    for (int i = 0; i < 2; ++i) {
        // Both checks are needed: a null effect would also differ from the source's, so the second
        // shows that a clone was really made.
        EXPECT_NE(copy->GetEffects()[i].Get(), mesh->GetEffects()[i].Get());
        EXPECT_TRUE(copy->GetEffects()[i]);
    }
    EXPECT_EQ(copy->GetVertexBuffer().Get(), vertices.Get());
    EXPECT_EQ(vertices->GetReferenceCount(), verticesBefore + 1);
    EXPECT_EQ(copy->GetPositions().size(), 3u);
    EXPECT_EQ(copy->GetPart(0)->last, 2);
    // Asking for a part past the last one gives null.
    EXPECT_EQ(copy->GetPart(1), nullptr);
}

TEST(MeshTest, BufferedDrawPassesATriangleCount) {
    Core::SmartPointer<RecordingRenderer> renderer(LUD_NEW RecordingRenderer());
    Mesh mesh;
    // Indices 6 to 11, both included, are six, so the draw call must carry first index 6 and a
    // count of 6 / 3 = 2 triangles.
    mesh.AddPart({6, 11, -1, false});
    mesh.BindBuffers(renderer);
    mesh.DrawPartBuffered(renderer, 0);
    mesh.UnbindBuffers(renderer);
    const auto* draw = renderer->FindLast("DrawIndexedPrimitives");
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->args, (std::vector<double>{Renderer::kTriangles, 6, 2}));
    // The mesh has no buffers set, yet binding and unbinding each make both calls, hence two of
    // each.
    EXPECT_EQ(renderer->CountCalls("SetVertexBuffer"), 2);
    EXPECT_EQ(renderer->CountCalls("SetIndexBuffer"), 2);
}

TEST(MeshTest, SettersIgnoreIndicesOutsideTheArrays) {
    auto mesh = Triangle();
    // Index 7 lies past the three positions, so the write must be dropped and not grow the array.
    mesh->SetPosition(7, {9, 9, 9});
    mesh->SetPosition(1, {4, 4, 4});
    EXPECT_EQ(mesh->GetPositions()[1].x, 4.0f);
    mesh->ResizeColors(2);
    mesh->SetColor(1, {1, 0, 0, 1});
    // The negative index is dropped as well; entry 0 still being zero shows that the write did not
    // land there.
    mesh->SetColor(-1, {1, 1, 1, 1});
    EXPECT_EQ(mesh->GetColors()[1].r, 1.0f);
    EXPECT_EQ(mesh->GetColors()[0].r, 0.0f) << "resized entries are zero";
}

} // namespace
