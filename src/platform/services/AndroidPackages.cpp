// Android's installed-package query, through JNI on the activity SDL hosts the game in. Only an
// Android build compiles it (no Android build is made on this machine yet). From Android 11 on an
// app sees another app's package only when its manifest declares it (a <queries> entry naming the
// package); without that entry the list leaves the package out and the check answers false, so
// the web link opens: the safe way round.
#include "platform/services/AndroidPackages.h"

#if defined(__ANDROID__)
#include <SDL.h>
#include <SDL_system.h>
#include <jni.h>

#include "platform/core/Log.h"

namespace engine {
namespace {
// A Java exception is cleared and read as "not found", never left pending for the next JNI call.
bool Failed(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// Local references are released at once: the loop may walk hundreds of packages.
struct LocalRef {
    LocalRef(JNIEnv* e, jobject o) : env(e), object(o) {}
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    JNIEnv* env;
    jobject object;
    ~LocalRef() {
        if (object) env->DeleteLocalRef(object);
    }
};

// packageInfo.packageName == name
bool HasName(JNIEnv* env, jobject packageInfo, const std::string& name) {
    LocalRef infoClass{env, env->GetObjectClass(packageInfo)};
    jfieldID field = env->GetFieldID(static_cast<jclass>(infoClass.object), "packageName", "Ljava/lang/String;");
    if (Failed(env) || !field) return false;
    LocalRef text{env, env->GetObjectField(packageInfo, field)};
    if (Failed(env) || !text.object) return false;
    const char* chars = env->GetStringUTFChars(static_cast<jstring>(text.object), nullptr);
    if (!chars) return false;
    const bool same = name == chars;
    env->ReleaseStringUTFChars(static_cast<jstring>(text.object), chars);
    return same;
}
}  // namespace

bool AndroidPackageInstalled(const std::string& packageName) {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    LocalRef activity{env, env ? static_cast<jobject>(SDL_AndroidGetActivity()) : nullptr};
    if (!env || !activity.object) {
        Log::Write("No Android activity to ask for installed packages");
        return false;
    }
    // activity.getPackageManager().getInstalledPackages(0)
    LocalRef activityClass{env, env->GetObjectClass(activity.object)};
    jmethodID getPackageManager =
        env->GetMethodID(static_cast<jclass>(activityClass.object), "getPackageManager", "()Landroid/content/pm/PackageManager;");
    if (Failed(env) || !getPackageManager) return false;
    LocalRef manager{env, env->CallObjectMethod(activity.object, getPackageManager)};
    if (Failed(env) || !manager.object) return false;
    LocalRef managerClass{env, env->GetObjectClass(manager.object)};
    jmethodID getInstalledPackages =
        env->GetMethodID(static_cast<jclass>(managerClass.object), "getInstalledPackages", "(I)Ljava/util/List;");
    if (Failed(env) || !getInstalledPackages) return false;
    LocalRef list{env, env->CallObjectMethod(manager.object, getInstalledPackages, 0)};
    if (Failed(env) || !list.object) return false;

    LocalRef listClass{env, env->GetObjectClass(list.object)};
    jmethodID size = env->GetMethodID(static_cast<jclass>(listClass.object), "size", "()I");
    jmethodID get = env->GetMethodID(static_cast<jclass>(listClass.object), "get", "(I)Ljava/lang/Object;");
    if (Failed(env) || !size || !get) return false;
    const jint count = env->CallIntMethod(list.object, size);
    if (Failed(env) || count <= 0) return false;
    for (jint i = 0; i < count; ++i) {
        LocalRef info{env, env->CallObjectMethod(list.object, get, i)};
        if (Failed(env) || !info.object) continue;
        if (HasName(env, info.object, packageName)) return true;
    }
    return false;
}

}  // namespace engine
#endif
