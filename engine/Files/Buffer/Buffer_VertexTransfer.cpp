// The vertex-buffer transfers check the vertex buffer, the alignment and the vertex range in a
// fixed order and raise each refusal with the builtin's name in front.
#include "Files/Buffer/Buffer_VertexTransfer.h"

#include <algorithm>
#include <cstdint>

#include "Files/Buffer/Buffer_Manager.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Graphics/Graphics_VertexBuffer.h"
#include "Files/Graphics/Graphics_VertexFormat.h"

namespace {

constexpr const char* kCreateFromVertexBufferName = "buffer_create_from_vertex_buffer";
constexpr const char* kCreateFromVertexBufferExtName = "buffer_create_from_vertex_buffer_ext";
constexpr const char* kCopyFromVertexBufferName = "buffer_copy_from_vertex_buffer";
// The largest buffer a transfer creates: its size plus the largest alignment stays a 32-bit count.
constexpr int64_t kVertexTransferLargestSize = INT32_MAX - BUFFER_MAX_ALIGNMENT;

// What a transfer asks for; alignment and count are checked only where the builtin takes them.
struct VertexTransferRequest {
    const char* name;
    bool creates;       // the create builtins' texts, and the alignment check
    int32_t alignment;
    bool countGiven;    // the ext and copy builtins: the count is checked
    int32_t first;
    int32_t count;      // without countGiven: every vertex
};

// The bytes of the chosen vertices, and the size a created buffer gets (vertex size x count).
struct VertexTransferRange {
    const uint8_t* bytes = nullptr;
    int64_t length = 0;
    int64_t size = 0;
};

// Runs the checks in order; false after raising the first refusal.
bool VertexTransfer_Select(int32_t vertexBufferId, const VertexTransferRequest& request, VertexTransferRange* out) {
    const VertexBuffer* vertices = VertexBuffer_Get(vertexBufferId);
    if (vertices == nullptr) {
        Code_Error("%s: %s", request.name,
                   request.creates ? "Specified vertex buffer doesn't exist." : "Illegal Vertex Buffer Index");
        return false;
    }
    if (vertices->frozen) {
        Code_Error("%s: %s", request.name,
                   request.creates ? "Can't create buffer from frozen vertex buffer." : "Can't copy from frozen vertex buffer.");
        return false;
    }
    if (vertices->data == nullptr || vertices->vertexCount <= 0 || vertices->finishedFormat == kVertexBufferNoFormat) {
        Code_Error("%s: %s", request.name,
                   request.creates ? "Can't create buffer from empty vertex buffer." : "Can't copy from empty vertex buffer.");
        return false;
    }
    if (request.creates && (request.alignment < 1 || request.alignment > BUFFER_MAX_ALIGNMENT)) {
        Code_Error("%s: Illegal alignment size", request.name);
        return false;
    }
    int32_t count = request.countGiven ? request.count : vertices->vertexCount;
    if (count <= 0) {
        Code_Error("%s: Specified number of verts invalid.", request.name);
        return false;
    }
    if (request.first < 0 || request.first >= vertices->vertexCount) {
        Code_Error("%s: Specified start vertex out of range.", request.name);
        return false;
    }
    count = std::min(count, vertices->vertexCount - request.first);
    const VertexFormat* format = VertexFormat_Find(vertices->finishedFormat);
    if (format == nullptr) {
        Code_Error("%s: vertex format is invalid.", request.name);
        return false;
    }
    const int64_t start = int64_t{request.first} * format->stride;
    out->size = int64_t{count} * format->stride;
    // Only bytes the vertex buffer holds are copied.
    out->length = std::clamp<int64_t>(int64_t{vertices->used} - start, 0, out->size);
    out->bytes = vertices->data + std::min<int64_t>(start, vertices->used);
    return true;
}

// A new buffer of the chosen vertices: its handle, or -1 after an error.
int32_t VertexTransfer_Create(int32_t vertexBufferId, int32_t type, const VertexTransferRequest& request) {
    VertexTransferRange range;
    if (!VertexTransfer_Select(vertexBufferId, request, &range)) return -1;
    const int32_t handle =
        range.size <= kVertexTransferLargestSize ? Buffer_Create(int32_t(range.size), type, request.alignment) : -1;
    IBuffer* buffer = Buffer_Get(handle);
    if (buffer == nullptr) {
        Code_Error("buffer_create_from_vertex_buffer: Error occurred created buffer");
        return -1;
    }
    if (range.length > 0) buffer->CopyFromMemory(range.bytes, int32_t(range.length), 0, -1, 0);
    return handle;
}

}  // namespace

QK_BUILTIN(F_buffer_create_from_vertex_buffer) {
    CBuiltinArgs<3> a(argc, args);
    Builtin_ReturnReal(result, -1);
    const int32_t vertexBufferId = QKGetInt32(a.Values(), 0);
    const int32_t type = QKGetInt32(a.Values(), 1);
    const int32_t alignment = QKGetInt32(a.Values(), 2);
    const VertexTransferRequest request{kCreateFromVertexBufferName, true, alignment, false, 0, 0};
    Builtin_ReturnReal(result, VertexTransfer_Create(vertexBufferId, type, request));
}

QK_BUILTIN(F_buffer_create_from_vertex_buffer_ext) {
    CBuiltinArgs<5> a(argc, args);
    Builtin_ReturnReal(result, -1);
    const int32_t vertexBufferId = QKGetInt32(a.Values(), 0);
    const int32_t type = QKGetInt32(a.Values(), 1);
    const int32_t alignment = QKGetInt32(a.Values(), 2);
    const int32_t first = QKGetInt32(a.Values(), 3);
    const int32_t count = QKGetInt32(a.Values(), 4);
    const VertexTransferRequest request{kCreateFromVertexBufferExtName, true, alignment, true, first, count};
    Builtin_ReturnReal(result, VertexTransfer_Create(vertexBufferId, type, request));
}

QK_BUILTIN(F_buffer_copy_from_vertex_buffer) {
    CBuiltinArgs<5> a(argc, args);
    const int32_t vertexBufferId = QKGetInt32(a.Values(), 0);
    const int32_t first = QKGetInt32(a.Values(), 1);
    const int32_t count = QKGetInt32(a.Values(), 2);
    const int32_t destinationHandle = QKGetInt32(a.Values(), 3);
    const int32_t destinationOffset = QKGetInt32(a.Values(), 4);
    VertexTransferRange range;
    const VertexTransferRequest request{kCopyFromVertexBufferName, false, 1, true, first, count};
    if (!VertexTransfer_Select(vertexBufferId, request, &range)) return;
    IBuffer* destination = Buffer_Get(destinationHandle);
    if (destination == nullptr) {
        Code_Error("buffer_copy_from_vertex_buffer: Illegal Destination Buffer Index");
        return;
    }
    // The copy rule: a grow (or empty) destination grows, a wrap destination wraps.
    if (range.length > 0) destination->CopyFromMemory(range.bytes, int32_t(range.length), 0, -1, destinationOffset);
}
