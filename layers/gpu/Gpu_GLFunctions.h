// The OpenGL 4.5 core entry points the GL device uses, loaded through SDL_GL_GetProcAddress.
// Only GL implementation files include this header; they call the pointers through
// `using namespace gpu::gl`.
#pragma once

#include <GL/glcorearb.h>

#define QKGPU_GL_FUNCTIONS(X)                                                                 \
  X(PFNGLGETSTRINGPROC, glGetString)                                                          \
  X(PFNGLGETINTEGERVPROC, glGetIntegerv)                                                      \
  X(PFNGLGETERRORPROC, glGetError)                                                            \
  X(PFNGLENABLEPROC, glEnable)                                                                \
  X(PFNGLDISABLEPROC, glDisable)                                                              \
  X(PFNGLCLIPCONTROLPROC, glClipControl)                                                      \
  X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                                      \
  X(PFNGLFLUSHPROC, glFlush)                                                                  \
  X(PFNGLCREATETEXTURESPROC, glCreateTextures)                                                \
  X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                                                \
  X(PFNGLTEXTURESTORAGE2DPROC, glTextureStorage2D)                                            \
  X(PFNGLTEXTURESTORAGE2DMULTISAMPLEPROC, glTextureStorage2DMultisample)                      \
  X(PFNGLTEXTURESUBIMAGE2DPROC, glTextureSubImage2D)                                          \
  X(PFNGLCOMPRESSEDTEXTURESUBIMAGE2DPROC, glCompressedTextureSubImage2D)                      \
  X(PFNGLGETTEXTURESUBIMAGEPROC, glGetTextureSubImage)                                        \
  X(PFNGLGETCOMPRESSEDTEXTURESUBIMAGEPROC, glGetCompressedTextureSubImage)                    \
  X(PFNGLTEXTUREPARAMETERIPROC, glTextureParameteri)                                          \
  X(PFNGLBINDTEXTUREUNITPROC, glBindTextureUnit)                                              \
  X(PFNGLCOPYIMAGESUBDATAPROC, glCopyImageSubData)                                            \
  X(PFNGLGETINTERNALFORMATIVPROC, glGetInternalformativ)                                      \
  X(PFNGLCREATESAMPLERSPROC, glCreateSamplers)                                                \
  X(PFNGLDELETESAMPLERSPROC, glDeleteSamplers)                                                \
  X(PFNGLSAMPLERPARAMETERIPROC, glSamplerParameteri)                                          \
  X(PFNGLSAMPLERPARAMETERFPROC, glSamplerParameterf)                                          \
  X(PFNGLSAMPLERPARAMETERFVPROC, glSamplerParameterfv)                                        \
  X(PFNGLBINDSAMPLERPROC, glBindSampler)                                                      \
  X(PFNGLCREATEBUFFERSPROC, glCreateBuffers)                                                  \
  X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                                                  \
  X(PFNGLNAMEDBUFFERSTORAGEPROC, glNamedBufferStorage)                                        \
  X(PFNGLNAMEDBUFFERSUBDATAPROC, glNamedBufferSubData)                                        \
  X(PFNGLGETNAMEDBUFFERSUBDATAPROC, glGetNamedBufferSubData)                                  \
  X(PFNGLCOPYNAMEDBUFFERSUBDATAPROC, glCopyNamedBufferSubData)                                \
  X(PFNGLMAPNAMEDBUFFERRANGEPROC, glMapNamedBufferRange)                                      \
  X(PFNGLUNMAPNAMEDBUFFERPROC, glUnmapNamedBuffer)                                            \
  X(PFNGLBINDBUFFERBASEPROC, glBindBufferBase)                                                \
  X(PFNGLCREATEFRAMEBUFFERSPROC, glCreateFramebuffers)                                        \
  X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                                        \
  X(PFNGLNAMEDFRAMEBUFFERTEXTUREPROC, glNamedFramebufferTexture)                              \
  X(PFNGLNAMEDFRAMEBUFFERDRAWBUFFERSPROC, glNamedFramebufferDrawBuffers)                      \
  X(PFNGLNAMEDFRAMEBUFFERREADBUFFERPROC, glNamedFramebufferReadBuffer)                        \
  X(PFNGLCHECKNAMEDFRAMEBUFFERSTATUSPROC, glCheckNamedFramebufferStatus)                      \
  X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                                              \
  X(PFNGLBLITNAMEDFRAMEBUFFERPROC, glBlitNamedFramebuffer)                                    \
  X(PFNGLCLEARNAMEDFRAMEBUFFERFVPROC, glClearNamedFramebufferfv)                              \
  X(PFNGLCLEARNAMEDFRAMEBUFFERFIPROC, glClearNamedFramebufferfi)                              \
  X(PFNGLCLEARNAMEDFRAMEBUFFERIVPROC, glClearNamedFramebufferiv)                              \
  X(PFNGLCREATESHADERPROGRAMVPROC, glCreateShaderProgramv)                                    \
  X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                                                  \
  X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                                    \
  X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                                          \
  X(PFNGLGETPROGRAMINTERFACEIVPROC, glGetProgramInterfaceiv)                                  \
  X(PFNGLGETPROGRAMRESOURCEIVPROC, glGetProgramResourceiv)                                    \
  X(PFNGLGETPROGRAMRESOURCENAMEPROC, glGetProgramResourceName)                                \
  X(PFNGLGETUNIFORMIVPROC, glGetUniformiv)                                                    \
  X(PFNGLCREATEPROGRAMPIPELINESPROC, glCreateProgramPipelines)                                \
  X(PFNGLDELETEPROGRAMPIPELINESPROC, glDeleteProgramPipelines)                                \
  X(PFNGLUSEPROGRAMSTAGESPROC, glUseProgramStages)                                            \
  X(PFNGLBINDPROGRAMPIPELINEPROC, glBindProgramPipeline)                                      \
  X(PFNGLCREATEVERTEXARRAYSPROC, glCreateVertexArrays)                                        \
  X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                                        \
  X(PFNGLVERTEXARRAYATTRIBFORMATPROC, glVertexArrayAttribFormat)                              \
  X(PFNGLVERTEXARRAYATTRIBIFORMATPROC, glVertexArrayAttribIFormat)                            \
  X(PFNGLVERTEXARRAYATTRIBBINDINGPROC, glVertexArrayAttribBinding)                            \
  X(PFNGLVERTEXARRAYBINDINGDIVISORPROC, glVertexArrayBindingDivisor)                          \
  X(PFNGLENABLEVERTEXARRAYATTRIBPROC, glEnableVertexArrayAttrib)                              \
  X(PFNGLVERTEXARRAYVERTEXBUFFERPROC, glVertexArrayVertexBuffer)                              \
  X(PFNGLVERTEXARRAYELEMENTBUFFERPROC, glVertexArrayElementBuffer)                            \
  X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                                              \
  X(PFNGLDRAWARRAYSPROC, glDrawArrays)                                                        \
  X(PFNGLDRAWELEMENTSBASEVERTEXPROC, glDrawElementsBaseVertex)                                \
  X(PFNGLVIEWPORTINDEXEDFPROC, glViewportIndexedf)                                            \
  X(PFNGLDEPTHRANGEINDEXEDPROC, glDepthRangeIndexed)                                          \
  X(PFNGLSCISSORINDEXEDPROC, glScissorIndexed)                                                \
  X(PFNGLBLENDFUNCSEPARATEIPROC, glBlendFuncSeparatei)                                        \
  X(PFNGLBLENDEQUATIONSEPARATEIPROC, glBlendEquationSeparatei)                                \
  X(PFNGLENABLEIPROC, glEnablei)                                                              \
  X(PFNGLDISABLEIPROC, glDisablei)                                                            \
  X(PFNGLBLENDCOLORPROC, glBlendColor)                                                        \
  X(PFNGLCOLORMASKIPROC, glColorMaski)                                                        \
  X(PFNGLSAMPLEMASKIPROC, glSampleMaski)                                                      \
  X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                                          \
  X(PFNGLDEPTHMASKPROC, glDepthMask)                                                          \
  X(PFNGLSTENCILFUNCSEPARATEPROC, glStencilFuncSeparate)                                      \
  X(PFNGLSTENCILOPSEPARATEPROC, glStencilOpSeparate)                                          \
  X(PFNGLSTENCILMASKPROC, glStencilMask)                                                      \
  X(PFNGLPOLYGONMODEPROC, glPolygonMode)                                                      \
  X(PFNGLCULLFACEPROC, glCullFace)                                                            \
  X(PFNGLFRONTFACEPROC, glFrontFace)                                                          \
  X(PFNGLPOLYGONOFFSETPROC, glPolygonOffset)

namespace gpu::gl {

#define QKGPU_GL_DECLARE(type, name) extern type name;
QKGPU_GL_FUNCTIONS(QKGPU_GL_DECLARE)
#undef QKGPU_GL_DECLARE

// Loads every entry point for the current context; false and the missing name when one lacks.
bool GL_LoadFunctions(const char** missing);

}  // namespace gpu::gl
