// The buffer builtins: buffers by handle with typed access, copies, fills, base64, digests,
// compression and transfers to and from surfaces. Every integer argument is read as an int32,
// every text as a string.
#include <algorithm>

#include "Files/Buffer/Buffer_AsyncSaveLoad.h"
#include "Files/Buffer/Buffer_Manager.h"
#include "Files/Buffer/Buffer_VertexTransfer.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/Function/Function_Args.h"
#include "Files/Graphics/Graphics_Surface.h"
#include "Files/Support/Support_Console.h"
#include "Platform/MemoryManager.h"

namespace {

// The buffer of argument index; an invalid handle raises "Illegal Buffer Index %d".
IBuffer* BufferBuiltinArg(const RValue* args, int32_t index) {
    const int32_t handle = QKGetInt32(args, index);
    IBuffer* buffer = Buffer_Get(handle);
    if (buffer == nullptr) Code_Error("Illegal Buffer Index %d", handle);
    return buffer;
}

// The buffer of argument 0 for the queries that never raise: arguments of other kinds than
// number, string, int32, int64 and bool, and texts that are no number, give null.
IBuffer* BufferQuietArg(const RValue* args) {
    switch (RValue_KindOf(&args[0])) {
        case KIND_NUMBER:
        case KIND_STRING:
        case KIND_INT32:
        case KIND_INT64:
        case KIND_BOOL: break;
        default: return nullptr;
    }
    ErrorSuppressScope quiet;
    const int32_t handle = QKGetInt32(args, 0);
    return quiet.Pending() ? nullptr : Buffer_Get(handle);
}

// The new buffer that a compression builtin hands out: a copy of the block for a fast source,
// else the block itself.
int32_t BufferFromProducedBlock(uint8_t* block, int32_t size, const IBuffer& source) {
    if (block == nullptr || size <= 0) {
        QK_FREE(block);
        return -1;
    }
    const int32_t handle = Buffer_CreateFromMemory(block, size, true, source.m_type, source.m_alignment);
    if (source.m_type == BUFFER_FAST || handle < 0) QK_FREE(block);
    return handle;
}

QK_BUILTIN(F_buffer_create) {
    CBuiltinArgs<3> a(argc, args);
    const int32_t size = QKGetInt32(a.Values(), 0);
    const int32_t type = QKGetInt32(a.Values(), 1);
    const int32_t alignment = QKGetInt32(a.Values(), 2);
    Builtin_ReturnReal(result, -1);
    if (size < 0) {
        Code_Error("buffer_create: Illegal size %d", size);
        return;
    }
    if (alignment <= 0 || alignment > BUFFER_MAX_ALIGNMENT) {
        Code_Error("buffer_create: Illegal alignment size %d", alignment);
        return;
    }
    Builtin_ReturnReal(result, Buffer_Create(size, type, alignment));
}

QK_BUILTIN(F_buffer_delete) {
    CBuiltinArgs<1> a(argc, args);
    const int32_t handle = QKGetInt32(a.Values(), 0);
    IBuffer* buffer = Buffer_Get(handle);
    if (buffer == nullptr) return;
    if (buffer->m_references > 0) {
        Code_Error("Cannot delete buffer, it's in use by %d others", buffer->m_references);
        return;
    }
    Buffer_Free(handle);
}

QK_BUILTIN(F_buffer_write) {
    CBuiltinArgs<3> a(argc, args);
    Builtin_ReturnReal(result, -1);
    IBuffer* buffer = BufferBuiltinArg(a.Values(), 0);
    if (buffer == nullptr) return;
    const int32_t type = QKGetInt32(a.Values(), 1);
    Builtin_ReturnReal(result, buffer->Write(type, &a.Values()[2]));
}

QK_BUILTIN(F_buffer_read) {
    CBuiltinArgs<2> a(argc, args);
    Builtin_ReturnReal(result, 0);
    IBuffer* buffer = BufferBuiltinArg(a.Values(), 0);
    if (buffer == nullptr) return;
    const int32_t type = QKGetInt32(a.Values(), 1);
    const int32_t status = buffer->Read(type, result);
    if (status < 0 && RValue_KindOf(result) == KIND_NUMBER && result->real == BUFFER_READ_OUTSIDE) {
        Builtin_ReturnReal(result, 0);
        Code_Error("Attempting to read from outside the buffer, returning 0");
    }
}

QK_BUILTIN(F_buffer_poke) {
    CBuiltinArgs<4> a(argc, args);
    IBuffer* buffer = BufferBuiltinArg(a.Values(), 0);
    if (buffer == nullptr) return;
    const int32_t offset = QKGetInt32(a.Values(), 1);
    const int32_t type = QKGetInt32(a.Values(), 2);
    buffer->Poke(offset, type, &a.Values()[3]);
}

QK_BUILTIN(F_buffer_peek) {
    CBuiltinArgs<3> a(argc, args);
    IBuffer* buffer = BufferBuiltinArg(a.Values(), 0);
    if (buffer == nullptr) return;
    const int32_t offset = QKGetInt32(a.Values(), 1);
    const int32_t type = QKGetInt32(a.Values(), 2);
    buffer->Peek(offset, type, result);
}

QK_BUILTIN(F_buffer_seek) {
    CBuiltinArgs<3> a(argc, args);
    Builtin_ReturnReal(result, -1);
    IBuffer* buffer = BufferBuiltinArg(a.Values(), 0);
    if (buffer == nullptr) return;
    const int32_t base = QKGetInt32(a.Values(), 1);
    const int32_t offset = QKGetInt32(a.Values(), 2);
    Builtin_ReturnReal(result, buffer->Seek(base, offset));
}

QK_BUILTIN(F_buffer_tell) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, -1);
    if (IBuffer* buffer = BufferBuiltinArg(a.Values(), 0)) Builtin_ReturnReal(result, buffer->m_position);
}

QK_BUILTIN(F_buffer_get_size) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, -1);
    if (IBuffer* buffer = BufferBuiltinArg(a.Values(), 0)) Builtin_ReturnReal(result, buffer->m_size);
}

QK_BUILTIN(F_buffer_resize) {
    CBuiltinArgs<2> a(argc, args);
    IBuffer* buffer = BufferBuiltinArg(a.Values(), 0);
    if (buffer == nullptr) return;
    const int32_t size = QKGetInt32(a.Values(), 1);
    // A negative size is refused with its own error rather than taken as some other size.
    if (size < 0) {
        Code_Error("buffer_resize: Illegal size %d", size);
        return;
    }
    buffer->Resize(size);
}

QK_BUILTIN(F_buffer_fill) {
    CBuiltinArgs<5> a(argc, args);
    IBuffer* buffer = BufferBuiltinArg(a.Values(), 0);
    if (buffer == nullptr) return;
    const int32_t offset = QKGetInt32(a.Values(), 1);
    const int32_t type = QKGetInt32(a.Values(), 2);
    const int32_t size = QKGetInt32(a.Values(), 4);
    buffer->Fill(offset, size, type, &a.Values()[3], -1, true);
}

QK_BUILTIN(F_buffer_copy) {
    CBuiltinArgs<5> a(argc, args);
    Builtin_ReturnReal(result, 0);
    const int32_t sourceHandle = QKGetInt32(a.Values(), 0);
    const int32_t offset = QKGetInt32(a.Values(), 1);
    const int32_t size = QKGetInt32(a.Values(), 2);
    const int32_t destinationHandle = QKGetInt32(a.Values(), 3);
    const int32_t destinationOffset = QKGetInt32(a.Values(), 4);
    IBuffer* source = Buffer_Get(sourceHandle);
    if (source == nullptr) {
        Code_Error("Illegal Source Buffer Index %d", sourceHandle);
        return;
    }
    IBuffer* destination = Buffer_Get(destinationHandle);
    if (destination == nullptr) {
        Code_Error("Illegal Destination Buffer Index %d", destinationHandle);
        return;
    }
    if (sourceHandle == destinationHandle) {
        Code_Error("Source and Destination buffers can't be the same");
        return;
    }
    source->Copy(offset, size, destination, destinationOffset);
}

QK_BUILTIN(F_buffer_exists) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnBool(result, BufferQuietArg(a.Values()) != nullptr);
}

QK_BUILTIN(F_buffer_get_type) {
    CBuiltinArgs<1> a(argc, args);
    const IBuffer* buffer = BufferQuietArg(a.Values());
    Builtin_ReturnReal(result, buffer != nullptr ? buffer->m_type : -1);
}

QK_BUILTIN(F_buffer_get_alignment) {
    CBuiltinArgs<1> a(argc, args);
    const IBuffer* buffer = BufferQuietArg(a.Values());
    Builtin_ReturnReal(result, buffer != nullptr ? buffer->m_alignment : -1);
}

QK_BUILTIN(F_buffer_get_address) {
    CBuiltinArgs<1> a(argc, args);
    IBuffer* buffer = BufferBuiltinArg(a.Values(), 0);
    if (buffer == nullptr) return;
    RValue_Free(result);
    result->ptr = buffer->m_data;
    result->flags = 0;
    result->kind = KIND_PTR;
}

QK_BUILTIN(F_buffer_sizeof) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, Buffer_SizeOfType(QKGetInt32(a.Values(), 0)));
}

QK_BUILTIN(F_buffer_set_used_size) {
    CBuiltinArgs<2> a(argc, args);
    const int32_t size = QKGetInt32(a.Values(), 1);
    if (size < 0) {
        Code_Error("Illegal size passed to buffer_set_used_size %d", size);
        return;
    }
    IBuffer* buffer = BufferBuiltinArg(a.Values(), 0);
    if (buffer == nullptr) return;
    // The mark never goes down.
    buffer->m_used = std::min(std::max(size, buffer->m_used), buffer->m_size);
}

QK_BUILTIN(F_buffer_save) {
    CBuiltinArgs<2> a(argc, args);
    Builtin_ReturnReal(result, 0);
    IBuffer* buffer = BufferBuiltinArg(a.Values(), 0);
    if (buffer == nullptr) return;
    buffer->Save(QKGetString(a.Values(), 1), 0, -1);
}

QK_BUILTIN(F_buffer_save_ext) {
    CBuiltinArgs<4> a(argc, args);
    IBuffer* buffer = BufferBuiltinArg(a.Values(), 0);
    if (buffer == nullptr) return;
    const char* name = QKGetString(a.Values(), 1);
    const int32_t offset = QKGetInt32(a.Values(), 2);
    const int32_t size = QKGetInt32(a.Values(), 3);
    buffer->Save(name, offset, size);
}

QK_BUILTIN(F_buffer_load) {
    CBuiltinArgs<1> a(argc, args);
    const char* name = QKGetString(a.Values(), 0);
    Builtin_ReturnReal(result, -1);
    auto* buffer = new Buffer_Standard();
    if (!buffer->Load(name, 0, -1, 0)) {
        delete buffer;
        Console_Debug().Output("ERROR!!! :: Failed to open file: %s for buffer_load()\n", name);
        return;
    }
    Builtin_ReturnReal(result, Buffer_Adopt(buffer));
}

QK_BUILTIN(F_buffer_load_ext) {
    CBuiltinArgs<3> a(argc, args);
    IBuffer* buffer = BufferBuiltinArg(a.Values(), 0);
    if (buffer == nullptr) return;
    const char* name = QKGetString(a.Values(), 1);
    const int32_t offset = QKGetInt32(a.Values(), 2);
    buffer->Load(name, 0, -1, offset);
}

QK_BUILTIN(F_buffer_load_partial) {
    CBuiltinArgs<5> a(argc, args);
    IBuffer* buffer = BufferBuiltinArg(a.Values(), 0);
    if (buffer == nullptr) return;
    const char* name = QKGetString(a.Values(), 1);
    const int32_t sourceOffset = QKGetInt32(a.Values(), 2);
    const int32_t sourceSize = QKGetInt32(a.Values(), 3);
    const int32_t offset = QKGetInt32(a.Values(), 4);
    buffer->Load(name, sourceOffset, sourceSize, offset);
}

// md5, sha1, crc32 and base64 encoding of a range: (handle, offset, size).
template <void (IBuffer::*Operation)(RValue*, int32_t, int32_t)>
void BufferRangeBuiltin(RValue* result, int32_t argc, RValue* args) {
    CBuiltinArgs<3> a(argc, args);
    IBuffer* buffer = BufferBuiltinArg(a.Values(), 0);
    if (buffer == nullptr) return;
    const int32_t offset = QKGetInt32(a.Values(), 1);
    const int32_t size = QKGetInt32(a.Values(), 2);
    (buffer->*Operation)(result, offset, size);
}

QK_BUILTIN(F_buffer_md5) { BufferRangeBuiltin<&IBuffer::MD5>(result, argc, args); }
QK_BUILTIN(F_buffer_sha1) { BufferRangeBuiltin<&IBuffer::SHA1>(result, argc, args); }
QK_BUILTIN(F_buffer_crc32) { BufferRangeBuiltin<&IBuffer::CRC32>(result, argc, args); }
QK_BUILTIN(F_buffer_base64_encode) { BufferRangeBuiltin<&IBuffer::Base64Encode>(result, argc, args); }

QK_BUILTIN(F_buffer_base64_decode) {
    CBuiltinArgs<1> a(argc, args);
    const char* text = QKGetString(a.Values(), 0);
    Builtin_ReturnReal(result, -1);
    auto* buffer = new Buffer_Standard();
    if (!buffer->Base64Decode(text, 0, -1)) {
        delete buffer;
        return;
    }
    Builtin_ReturnReal(result, Buffer_Adopt(buffer));
}

QK_BUILTIN(F_buffer_base64_decode_ext) {
    CBuiltinArgs<3> a(argc, args);
    IBuffer* buffer = BufferBuiltinArg(a.Values(), 0);
    if (buffer == nullptr) return;
    const char* text = QKGetString(a.Values(), 1);
    const int32_t offset = QKGetInt32(a.Values(), 2);
    buffer->Base64Decode(text, offset, -1);
}

QK_BUILTIN(F_buffer_compress) {
    CBuiltinArgs<3> a(argc, args);
    Builtin_ReturnReal(result, -1);
    IBuffer* buffer = Buffer_Get(QKGetInt32(a.Values(), 0));
    if (buffer == nullptr) {
        Code_Error("Error in buffer_compress(): Illegal Buffer Index");
        return;
    }
    const int32_t offset = QKGetInt32(a.Values(), 1);
    const int32_t size = QKGetInt32(a.Values(), 2);
    int32_t compressedSize = 0;
    uint8_t* block = buffer->Compress(offset, size, &compressedSize);
    Builtin_ReturnReal(result, BufferFromProducedBlock(block, compressedSize, *buffer));
}

QK_BUILTIN(F_buffer_decompress) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, -1);
    IBuffer* buffer = Buffer_Get(QKGetInt32(a.Values(), 0));
    if (buffer == nullptr) {
        Code_Error("Error in buffer_decompress(): Illegal Buffer Index");
        return;
    }
    int32_t inflatedSize = 0;
    uint8_t* block = buffer->Decompress(&inflatedSize);
    Builtin_ReturnReal(result, BufferFromProducedBlock(block, inflatedSize, *buffer));
}

// The buffer of argument 0 and the surface id of argument 1 of the surface transfers; null
// after raising the index error or "surface does not exist %d".
IBuffer* BufferSurfaceArgs(const RValue* args, int32_t* surfaceId) {
    IBuffer* buffer = BufferBuiltinArg(args, 0);
    if (buffer == nullptr) return nullptr;
    *surfaceId = QKGetInt32(args, 1);
    if (!GR_Surface_Exists(*surfaceId)) {
        Code_Error("surface does not exist %d", *surfaceId);
        return nullptr;
    }
    return buffer;
}

QK_BUILTIN(F_buffer_get_surface) {
    CBuiltinArgs<3> a(argc, args);
    int32_t surfaceId = -1;
    IBuffer* buffer = BufferSurfaceArgs(a.Values(), &surfaceId);
    if (buffer == nullptr) return;
    buffer->Seek(BUFFER_SEEK_START, QKGetInt32(a.Values(), 2));
    buffer->GetSurface(surfaceId);
}

QK_BUILTIN(F_buffer_set_surface) {
    CBuiltinArgs<3> a(argc, args);
    int32_t surfaceId = -1;
    IBuffer* buffer = BufferSurfaceArgs(a.Values(), &surfaceId);
    if (buffer == nullptr) return;
    buffer->SetSurface(surfaceId, QKGetInt32(a.Values(), 2));
}

// The block in registration order.
const BuiltinTableEntry kBufferBuiltins[] = {
    {"buffer_create", F_buffer_create, 3},
    {"buffer_delete", F_buffer_delete, 1},
    {"buffer_write", F_buffer_write, 3},
    {"buffer_read", F_buffer_read, 2},
    {"buffer_poke", F_buffer_poke, 4},
    {"buffer_peek", F_buffer_peek, 3},
    {"buffer_seek", F_buffer_seek, 3},
    {"buffer_tell", F_buffer_tell, 1},
    {"buffer_get_size", F_buffer_get_size, 1},
    {"buffer_resize", F_buffer_resize, 2},
    {"buffer_fill", F_buffer_fill, 5},
    {"buffer_copy", F_buffer_copy, 5},
    {"buffer_exists", F_buffer_exists, 1},
    {"buffer_get_type", F_buffer_get_type, 1},
    {"buffer_get_alignment", F_buffer_get_alignment, 1},
    {"buffer_get_address", F_buffer_get_address, 1},
    {"buffer_sizeof", F_buffer_sizeof, 1},
    {"buffer_set_used_size", F_buffer_set_used_size, 2},
    {"buffer_save", F_buffer_save, 2},
    {"buffer_save_ext", F_buffer_save_ext, 4},
    {"buffer_load", F_buffer_load, 1},
    {"buffer_load_ext", F_buffer_load_ext, 3},
    {"buffer_load_partial", F_buffer_load_partial, 5},
    {"buffer_save_async", F_buffer_save_async, 4},
    {"buffer_load_async", F_buffer_load_async, 4},
    {"buffer_async_group_begin", F_buffer_async_group_begin, 1},
    {"buffer_async_group_end", F_buffer_async_group_end, 0},
    {"buffer_async_group_option", F_buffer_async_group_option, 2},
    {"buffer_md5", F_buffer_md5, 3},
    {"buffer_sha1", F_buffer_sha1, 3},
    {"buffer_crc32", F_buffer_crc32, 3},
    {"buffer_base64_encode", F_buffer_base64_encode, 3},
    {"buffer_base64_decode", F_buffer_base64_decode, 1},
    {"buffer_base64_decode_ext", F_buffer_base64_decode_ext, 3},
    {"buffer_compress", F_buffer_compress, 3},
    {"buffer_decompress", F_buffer_decompress, 1},
    {"buffer_get_surface", F_buffer_get_surface, 3},
    {"buffer_set_surface", F_buffer_set_surface, 3},
    {"buffer_create_from_vertex_buffer", F_buffer_create_from_vertex_buffer, 3},
    {"buffer_create_from_vertex_buffer_ext", F_buffer_create_from_vertex_buffer_ext, 5},
    {"buffer_copy_from_vertex_buffer", F_buffer_copy_from_vertex_buffer, 5},
};

}  // namespace

void Buffer_RegisterBuiltins() {
    Function_AddTable(kBufferBuiltins);
    // Buffers posted with asynchronous events are freed once the event has been delivered.
    Async_SetBufferRelease(Buffer_Free);
}
