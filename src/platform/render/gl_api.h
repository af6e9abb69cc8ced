/*
 * Keeps the list of GL functions in one macro table and turns it into declarations, so that the
 * declared, defined and loaded sets cannot drift apart. Here the table expands to extern pointers;
 * gl_api.cpp expands it twice more, once to define them as null and once, inside Load, to look
 * each one up. The pointers are shared by the whole program and are null until Load has run with a
 * context current. CreateGlContext does this right after making its context current, and drawing
 * code may call through them only after that has succeeded.
 */
#pragma once
// The OpenGL 3.3 core entry points we call, loaded at run time from whatever context is current
// (SDL's window context or an off-screen one). They live in engine::render::gl and drop the
// "gl" prefix (gl::Clear), so they never clash with a system libGL's exported symbols.
#include <GL/glcorearb.h>

#include "platform/render/gl_loader.h"

namespace engine::render::gl {

// Each row gives the pointer's type, its name in this namespace and the string to look up. The row
// for Clear becomes "extern PFNGLCLEARPROC Clear;" here, "PFNGLCLEARPROC Clear = nullptr;" in
// gl_api.cpp, and an assignment from loader("glClear") in Load. The type must belong to the same
// function as the string, since Load casts with reinterpret_cast and the compiler cannot notice a
// mismatch. A new row is also a new requirement: if its lookup gives null, CreateGlContext fails.
// Every line but the last needs its closing backslash, and row order only affects the order of
// names in Load's message.
#define VH_GL_FUNCTIONS(X)                                                                  \
  X(PFNGLCLEARPROC, Clear, "glClear")                                                       \
  X(PFNGLCLEARCOLORPROC, ClearColor, "glClearColor")                                        \
  X(PFNGLCLEARDEPTHPROC, ClearDepth, "glClearDepth")                                        \
  X(PFNGLVIEWPORTPROC, Viewport, "glViewport")                                              \
  X(PFNGLSCISSORPROC, Scissor, "glScissor")                                                 \
  X(PFNGLENABLEPROC, Enable, "glEnable")                                                    \
  X(PFNGLDISABLEPROC, Disable, "glDisable")                                                 \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate, "glBlendFuncSeparate")                   \
  X(PFNGLDEPTHMASKPROC, DepthMask, "glDepthMask")                                           \
  X(PFNGLDEPTHFUNCPROC, DepthFunc, "glDepthFunc")                                           \
  X(PFNGLCULLFACEPROC, CullFace, "glCullFace")                                              \
  X(PFNGLFRONTFACEPROC, FrontFace, "glFrontFace")                                           \
  X(PFNGLCOLORMASKPROC, ColorMask, "glColorMask")                                           \
  X(PFNGLGETERRORPROC, GetError, "glGetError")                                              \
  X(PFNGLGETSTRINGPROC, GetString, "glGetString")                                           \
  X(PFNGLGETINTEGERVPROC, GetIntegerv, "glGetIntegerv")                                     \
  X(PFNGLPIXELSTOREIPROC, PixelStorei, "glPixelStorei")                                     \
  X(PFNGLREADPIXELSPROC, ReadPixels, "glReadPixels")                                        \
  X(PFNGLFINISHPROC, Finish, "glFinish")                                                    \
  X(PFNGLFLUSHPROC, Flush, "glFlush")                                                       \
  X(PFNGLPOLYGONOFFSETPROC, PolygonOffset, "glPolygonOffset")                               \
  X(PFNGLGENTEXTURESPROC, GenTextures, "glGenTextures")                                     \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures, "glDeleteTextures")                            \
  X(PFNGLBINDTEXTUREPROC, BindTexture, "glBindTexture")                                     \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D, "glTexImage2D")                                        \
  X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D, "glTexSubImage2D")                               \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri, "glTexParameteri")                               \
  X(PFNGLTEXPARAMETERFVPROC, TexParameterfv, "glTexParameterfv")                            \
  X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap, "glGenerateMipmap")                            \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture, "glActiveTexture")                               \
  X(PFNGLGENBUFFERSPROC, GenBuffers, "glGenBuffers")                                        \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers, "glDeleteBuffers")                               \
  X(PFNGLBINDBUFFERPROC, BindBuffer, "glBindBuffer")                                        \
  X(PFNGLBUFFERDATAPROC, BufferData, "glBufferData")                                        \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData, "glBufferSubData")                               \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays, "glGenVertexArrays")                         \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays, "glDeleteVertexArrays")                \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray, "glBindVertexArray")                         \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray, "glEnableVertexAttribArray") \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer, "glVertexAttribPointer")             \
  X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor, "glVertexAttribDivisor")             \
  X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f, "glVertexAttrib4f")                            \
  X(PFNGLCREATESHADERPROC, CreateShader, "glCreateShader")                                  \
  X(PFNGLSHADERSOURCEPROC, ShaderSource, "glShaderSource")                                  \
  X(PFNGLCOMPILESHADERPROC, CompileShader, "glCompileShader")                               \
  X(PFNGLGETSHADERIVPROC, GetShaderiv, "glGetShaderiv")                                     \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog, "glGetShaderInfoLog")                      \
  X(PFNGLDELETESHADERPROC, DeleteShader, "glDeleteShader")                                  \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram, "glCreateProgram")                               \
  X(PFNGLATTACHSHADERPROC, AttachShader, "glAttachShader")                                  \
  X(PFNGLLINKPROGRAMPROC, LinkProgram, "glLinkProgram")                                     \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv, "glGetProgramiv")                                  \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog, "glGetProgramInfoLog")                   \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram, "glDeleteProgram")                               \
  X(PFNGLUSEPROGRAMPROC, UseProgram, "glUseProgram")                                        \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation, "glGetUniformLocation")                \
  X(PFNGLUNIFORM1IPROC, Uniform1i, "glUniform1i")                                           \
  X(PFNGLUNIFORM1FPROC, Uniform1f, "glUniform1f")                                           \
  X(PFNGLUNIFORM2FPROC, Uniform2f, "glUniform2f")                                           \
  X(PFNGLUNIFORM3FPROC, Uniform3f, "glUniform3f")                                           \
  X(PFNGLUNIFORM4FPROC, Uniform4f, "glUniform4f")                                           \
  X(PFNGLUNIFORM4FVPROC, Uniform4fv, "glUniform4fv")                                        \
  X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample,                \
    "glRenderbufferStorageMultisample")                                                     \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv, "glUniformMatrix4fv")                      \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers, "glGenFramebuffers")                         \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers, "glDeleteFramebuffers")                \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer, "glBindFramebuffer")                         \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D, "glFramebufferTexture2D")          \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer, "glFramebufferRenderbuffer") \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus, "glCheckFramebufferStatus")    \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers, "glGenRenderbuffers")                      \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers, "glDeleteRenderbuffers")             \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer, "glBindRenderbuffer")                      \
  X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage, "glRenderbufferStorage")             \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer, "glBlitFramebuffer")                         \
  X(PFNGLDRAWBUFFERPROC, DrawBuffer, "glDrawBuffer")                                        \
  X(PFNGLREADBUFFERPROC, ReadBuffer, "glReadBuffer")                                        \
  X(PFNGLDRAWELEMENTSPROC, DrawElements, "glDrawElements")                                  \
  X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced, "glDrawElementsInstanced")       \
  X(PFNGLDRAWARRAYSPROC, DrawArrays, "glDrawArrays")

// The extern matters: without it each source file including this header would define its own set
// of pointers, and the link would fail on duplicates. A macro handed to the table must take all
// three arguments even if, as here, it ignores the lookup string. It must also end its own
// statement, because the rows have no semicolons between them. Macros ignore namespaces, which is
// why these carry a long prefix and why this helper is undefined straight after use. The table
// itself has to stay defined, as gl_api.cpp expands it again.
#define VH_GL_DECLARE(type, name, symbol) extern type name;
// Expanding inside the namespace is what makes the names gl::Clear, gl::Viewport and so on. They
// are plain variables, so a call before loading goes through a null pointer; DescribeGlContext
// tests gl::GetString for that reason. There is one set for the process, not one for each context:
// a second Load overwrites every pointer with what its loader returns, null included. Nothing here
// locks them, so loading must be finished before another thread calls through them. After a
// partial failure the functions that were found stay set.
VH_GL_FUNCTIONS(VH_GL_DECLARE)
#undef VH_GL_DECLARE

}  // namespace engine::render::gl
