// The fixed-function 3D drawing calls the system's views use, with the utility calls (pick matrix,
// quadrics) and the two device-context calls for text. They draw into the current
// kv::gl::Context (platform/gl/Context.h); without a current context every call does nothing.
// The enumeration values are this platform's own.
#pragma once

#include "platform/base/WinTypes.h"

#include <cstdint>

using GLenum = unsigned int;
using GLboolean = unsigned char;
using GLbitfield = unsigned int;
using GLint = int;
using GLuint = unsigned int;
using GLsizei = int;
using GLubyte = unsigned char;
using GLfloat = float;
using GLclampf = float;
using GLdouble = double;
using GLclampd = double;
using GLvoid = void;

inline constexpr GLboolean GL_FALSE = 0;
inline constexpr GLboolean GL_TRUE = 1;

// Errors (glGetError).
inline constexpr GLenum GL_NO_ERROR = 0;
inline constexpr GLenum GL_INVALID_ENUM = 0x101;
inline constexpr GLenum GL_INVALID_VALUE = 0x102;
inline constexpr GLenum GL_INVALID_OPERATION = 0x103;
inline constexpr GLenum GL_STACK_OVERFLOW = 0x104;
inline constexpr GLenum GL_STACK_UNDERFLOW = 0x105;

// Primitives (glBegin).
inline constexpr GLenum GL_POINTS = 0x201;
inline constexpr GLenum GL_LINES = 0x202;
inline constexpr GLenum GL_TRIANGLES = 0x203;

// Capabilities (glEnable, glDisable, glIsEnabled).
inline constexpr GLenum GL_DEPTH_TEST = 0x301;
inline constexpr GLenum GL_LIGHTING = 0x302;
inline constexpr GLenum GL_BLEND = 0x303;
inline constexpr GLenum GL_CULL_FACE = 0x304;
inline constexpr GLenum GL_CLIP_PLANE0 = 0x305;
inline constexpr GLenum GL_CLIP_PLANE1 = 0x306;
inline constexpr GLenum GL_CLIP_PLANE2 = 0x307;
inline constexpr GLenum GL_TEXTURE_2D = 0x308;

// Buffers (glClear) and attribute groups (glPushAttrib).
inline constexpr GLbitfield GL_DEPTH_BUFFER_BIT = 0x0001;
inline constexpr GLbitfield GL_COLOR_BUFFER_BIT = 0x0002;
inline constexpr GLbitfield GL_CURRENT_BIT = 0x0004;
inline constexpr GLbitfield GL_ENABLE_BIT = 0x0008;
inline constexpr GLbitfield GL_LIGHTING_BIT = 0x0010;
inline constexpr GLbitfield GL_LINE_BIT = 0x0020;
inline constexpr GLbitfield GL_POINT_BIT = 0x0040;
inline constexpr GLbitfield GL_POLYGON_BIT = 0x0080;
inline constexpr GLbitfield GL_VIEWPORT_BIT = 0x0100;
inline constexpr GLbitfield GL_TRANSFORM_BIT = 0x0200;
inline constexpr GLbitfield GL_LIST_BIT = 0x0400;
inline constexpr GLbitfield GL_ALL_ATTRIB_BITS = 0x07FF;

// Depth functions.
inline constexpr GLenum GL_NEVER = 0x401;
inline constexpr GLenum GL_LESS = 0x402;
inline constexpr GLenum GL_EQUAL = 0x403;
inline constexpr GLenum GL_LEQUAL = 0x404;
inline constexpr GLenum GL_GREATER = 0x405;
inline constexpr GLenum GL_NOTEQUAL = 0x406;
inline constexpr GLenum GL_GEQUAL = 0x407;
inline constexpr GLenum GL_ALWAYS = 0x408;

// Blend factors.
inline constexpr GLenum GL_ZERO = 0x501;
inline constexpr GLenum GL_ONE = 0x502;
inline constexpr GLenum GL_SRC_ALPHA = 0x503;
inline constexpr GLenum GL_ONE_MINUS_SRC_ALPHA = 0x504;

// Shading.
inline constexpr GLenum GL_FLAT = 0x601;
inline constexpr GLenum GL_SMOOTH = 0x602;

// Faces and material parameters.
inline constexpr GLenum GL_FRONT = 0x701;
inline constexpr GLenum GL_BACK = 0x702;
inline constexpr GLenum GL_FRONT_AND_BACK = 0x703;
inline constexpr GLenum GL_AMBIENT = 0x711;
inline constexpr GLenum GL_DIFFUSE = 0x712;
inline constexpr GLenum GL_AMBIENT_AND_DIFFUSE = 0x713;

// Matrices and queries.
inline constexpr GLenum GL_MODELVIEW = 0x801;
inline constexpr GLenum GL_PROJECTION = 0x802;
inline constexpr GLenum GL_MODELVIEW_MATRIX = 0x811;
inline constexpr GLenum GL_PROJECTION_MATRIX = 0x812;
inline constexpr GLenum GL_VIEWPORT = 0x813;
inline constexpr GLenum GL_MATRIX_MODE = 0x814;

// Display lists and render modes.
inline constexpr GLenum GL_COMPILE = 0x901;
inline constexpr GLenum GL_COMPILE_AND_EXECUTE = 0x902;
inline constexpr GLenum GL_RENDER = 0x911;
inline constexpr GLenum GL_SELECT = 0x912;

// Quadric draw styles.
inline constexpr GLenum GLU_FILL = 0xA01;
inline constexpr GLenum GLU_LINE = 0xA02;
inline constexpr GLenum GLU_POINT = 0xA03;

GLenum glGetError();

void glEnable(GLenum capability);
void glDisable(GLenum capability);
GLboolean glIsEnabled(GLenum capability);

void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha);
void glClearDepth(GLclampd depth);
void glClear(GLbitfield buffers);
void glDepthMask(GLboolean write);
void glDepthFunc(GLenum function);
void glShadeModel(GLenum mode);
void glBlendFunc(GLenum source, GLenum destination);
void glLineWidth(GLfloat width);
void glPointSize(GLfloat size);
void glPushAttrib(GLbitfield groups);
void glPopAttrib();
void glFlush();
void glFinish();

void glBegin(GLenum primitive);
void glEnd();
void glVertex2d(GLdouble x, GLdouble y);
void glVertex3d(GLdouble x, GLdouble y, GLdouble z);
void glVertex3dv(const GLdouble* v);
void glVertex3f(GLfloat x, GLfloat y, GLfloat z);
void glVertex3fv(const GLfloat* v);
void glNormal3d(GLdouble x, GLdouble y, GLdouble z);
void glNormal3dv(const GLdouble* v);
void glNormal3f(GLfloat x, GLfloat y, GLfloat z);
void glNormal3fv(const GLfloat* v);
void glColor3f(GLfloat red, GLfloat green, GLfloat blue);
void glColor3d(GLdouble red, GLdouble green, GLdouble blue);
void glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
void glColor3ub(GLubyte red, GLubyte green, GLubyte blue);
/// Material colour (four components) for lit drawing; allowed inside glBegin/glEnd.
void glMaterialfv(GLenum face, GLenum parameter, const GLfloat* values);

void glMatrixMode(GLenum mode);
void glPushMatrix();
void glPopMatrix();
void glLoadIdentity();
void glLoadMatrixd(const GLdouble* matrix);
void glMultMatrixd(const GLdouble* matrix);
void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar);
void glTranslated(GLdouble x, GLdouble y, GLdouble z);
void glScaled(GLdouble x, GLdouble y, GLdouble z);
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
void glGetDoublev(GLenum name, GLdouble* values);
void glGetIntegerv(GLenum name, GLint* values);

void glRasterPos2d(GLdouble x, GLdouble y);
void glRasterPos2i(GLint x, GLint y);
void glRasterPos3d(GLdouble x, GLdouble y, GLdouble z);
/// Rows bottom up, each padded to 4 bytes, most significant bit first.
void glBitmap(GLsizei width, GLsizei height, GLfloat xOrigin, GLfloat yOrigin, GLfloat xMove, GLfloat yMove,
              const GLubyte* bits);
GLuint glGenLists(GLsizei count);
void glNewList(GLuint list, GLenum mode);
void glEndList();
void glCallList(GLuint list);
void glDeleteLists(GLuint list, GLsizei count);
GLboolean glIsList(GLuint list);

void glSelectBuffer(GLsizei size, GLuint* buffer);
/// Leaving selection mode answers the number of hit records (-1 when the buffer overflowed).
GLint glRenderMode(GLenum mode);
void glInitNames();
void glPushName(GLuint name);
void glPopName();
void glLoadName(GLuint name);

struct GLUquadric;
using GLUquadricObj = GLUquadric;

/// Restricts drawing to a width × height pixel box centred on (x, y) of `viewport`.
void gluPickMatrix(GLdouble x, GLdouble y, GLdouble width, GLdouble height, const GLint* viewport);
void gluOrtho2D(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top);
GLUquadric* gluNewQuadric();
void gluQuadricDrawStyle(GLUquadric* quadric, GLenum style);
void gluSphere(GLUquadric* quadric, GLdouble radius, GLint slices, GLint stacks);
void gluDeleteQuadric(GLUquadric* quadric);

/// The device context of the current drawing context (null when none is current).
HDC wglGetCurrentDC();
/// Fills lists listBase … listBase + count - 1 with the bitmaps of characters first … first +
/// count - 1 of the platform's built-in glyph font.
BOOL wglUseFontBitmapsW(HDC dc, DWORD first, DWORD count, DWORD listBase);
